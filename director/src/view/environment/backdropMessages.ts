export interface BackdropRequest {
  image: ImageBitmap;
}

export type BackdropReply = { ok: true; picture: Blob } | { ok: false };
