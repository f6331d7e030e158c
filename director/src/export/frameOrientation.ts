/**
 * Whether video frames made straight from a WebGL canvas come out upside down, as the desktop
 * window's web view makes them. Asked once per export with a two-pixel canvas whose top row is
 * white; where it holds, frames are made by `uprightFrameReader`, which costs a read-back that
 * other web views do not need.
 */
export function webglFramesFlipped(): boolean {
  const canvas = document.createElement('canvas');
  canvas.width = 2;
  canvas.height = 2;
  const gl = canvas.getContext('webgl2', { antialias: false, preserveDrawingBuffer: true });
  if (!gl) return false;
  try {
    gl.clearColor(0, 0, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.enable(gl.SCISSOR_TEST);
    // Rows of a WebGL surface count from the bottom: row 1 is the top one.
    gl.scissor(0, 1, 2, 1);
    gl.clearColor(1, 1, 1, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    const frame = new VideoFrame(canvas, { timestamp: 0 });
    const seen = document.createElement('canvas');
    seen.width = 2;
    seen.height = 2;
    const context = seen.getContext('2d', { willReadFrequently: true })!;
    try {
      context.drawImage(frame, 0, 0, 2, 2);
    } finally {
      frame.close();
    }
    return context.getImageData(0, 0, 1, 1).data[0] < 128;
  } finally {
    gl.getExtension('WEBGL_lose_context')?.loseContext();
  }
}

/**
 * Makes upright frames of a WebGL canvas by reading its pixels and turning the rows over: in the
 * desktop window this costs far less than a bitmap of the canvas. Reads the picture drawn in the
 * current task; the buffers are kept from frame to frame.
 */
export function uprightFrameReader(canvas: HTMLCanvasElement) {
  const gl = canvas.getContext('webgl2');
  if (!gl) throw new Error('the canvas has no WebGL 2 context');
  const { width, height } = canvas;
  const rowBytes = width * 4;
  const read = new Uint8Array(rowBytes * height);
  const upright = new Uint8Array(rowBytes * height);
  return (init: { timestamp: number; duration: number }) => {
    gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, read);
    for (let row = 0; row < height; row += 1) {
      upright.set(read.subarray((height - 1 - row) * rowBytes, (height - row) * rowBytes), row * rowBytes);
    }
    return new VideoFrame(upright, { ...init, format: 'RGBX', codedWidth: width, codedHeight: height });
  };
}
