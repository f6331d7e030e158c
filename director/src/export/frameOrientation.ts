/**
 * Whether video frames made straight from a WebGL canvas come out upside down, as the desktop
 * window's web view makes them. Asked once per export with a two-pixel canvas whose top row is
 * white; where it holds, frames are made from a bitmap of the canvas, which is upright everywhere
 * but costs a copy that other web views do not need.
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
