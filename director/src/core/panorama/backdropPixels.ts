/** RGBA pixels, row after row, as a 2D drawing surface hands them out. */
export interface Pixels {
  data: Uint8ClampedArray;
  width: number;
  height: number;
}

export const BACKDROP_FILL = '#06080D';

const clampRound = (value: number, low: number, high: number) => Math.min(Math.max(Math.round(value), low), high);

/** Columns on each side that fade into their common mean. */
export const edgeBlendWidth = (width: number): number => clampRound(0.035 * width, 32, 192);

/** Rows at the top and the bottom that fade into a flat pole colour. */
export const poleBlendHeight = (height: number): number => clampRound(0.16 * height, 48, 220);

const POLE_EXPONENT = 1.35;
const SEAM_MARGIN = 0.08;

/**
 * The column boundary where neighbouring columns differ least, over the rows
 * away from the poles (which the pole blend flattens anyway). First one on ties.
 */
export function seamColumn({ data, width, height }: Pixels): number {
  const r0 = Math.min(height - 1, Math.max(0, Math.round(SEAM_MARGIN * height)));
  const r1 = Math.max(r0 + 1, height - r0);
  const sums = new Float64Array(width);
  for (let y = r0; y < Math.min(r1, height); y++) {
    let offset = y * width * 4;
    for (let b = 1; b < width; b++, offset += 4) {
      sums[b] +=
        Math.abs(data[offset] - data[offset + 4]) +
        Math.abs(data[offset + 1] - data[offset + 5]) +
        Math.abs(data[offset + 2] - data[offset + 6]) +
        Math.abs(data[offset + 3] - data[offset + 7]);
    }
  }
  let best = 1;
  for (let b = 2; b < width; b++) if (sums[b] < sums[best]) best = b;
  return best;
}

/** Rotates every row left by `shift` columns. */
export function rotateColumns({ data, width, height }: Pixels, shift: number) {
  const row = new Uint8ClampedArray(width * 4);
  const cut = shift * 4;
  for (let y = 0; y < height; y++) {
    const start = y * width * 4;
    const line = data.subarray(start, start + width * 4);
    row.set(line.subarray(cut));
    row.set(line.subarray(0, cut), width * 4 - cut);
    line.set(row);
  }
}

export function blendEdges({ data, width, height }: Pixels) {
  const n = Math.min(edgeBlendWidth(width), Math.floor(width / 2));
  for (let y = 0; y < height; y++) {
    const start = y * width * 4;
    for (let l = 0; l < n; l++) {
      const f = l / Math.max(1, n - 1);
      const left = start + l * 4;
      const right = start + (width - 1 - l) * 4;
      for (let c = 0; c < 4; c++) {
        const m = Math.round((data[left + c] + data[right + c]) / 2);
        data[left + c] = Math.round(m + (data[left + c] - m) * f);
        data[right + c] = Math.round(m + (data[right + c] - m) * f);
      }
    }
  }
}

function rowAverage(data: Uint8ClampedArray, width: number, y: number): number[] {
  const sum = [0, 0, 0, 0];
  const start = y * width * 4;
  for (let x = 0; x < width; x++) for (let c = 0; c < 4; c++) sum[c] += data[start + x * 4 + c];
  return sum.map((value) => value / width);
}

function fadeRow(data: Uint8ClampedArray, width: number, y: number, pole: number[], f: number) {
  const start = y * width * 4;
  for (let x = 0; x < width; x++) {
    for (let c = 0; c < 4; c++) {
      const i = start + x * 4 + c;
      data[i] = Math.round(pole[c] + (data[i] - pole[c]) * f);
    }
  }
}

export function blendPoles({ data, width, height }: Pixels) {
  const n = Math.min(poleBlendHeight(height), Math.floor(height / 2));
  // Both pole colours are read before either pole is touched.
  const top = rowAverage(data, width, Math.min(height - 1, n));
  const bottom = rowAverage(data, width, Math.max(0, height - 1 - n));
  for (let h = 0; h < n; h++) {
    const f = (h / Math.max(1, n - 1)) ** POLE_EXPONENT;
    fadeRow(data, width, h, top, f);
    fadeRow(data, width, height - 1 - h, bottom, f);
  }
}

/** Makes a covered 2:1 picture wrap without a visible seam and close at the poles. */
export function makeSeamless(pixels: Pixels) {
  rotateColumns(pixels, seamColumn(pixels));
  blendEdges(pixels);
  blendPoles(pixels);
}
