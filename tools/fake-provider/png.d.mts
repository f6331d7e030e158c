/** A `width` × `height` RGB PNG whose colours depend on `seed`. */
export function encodePng(width: number, height: number, seed?: number): Buffer;
