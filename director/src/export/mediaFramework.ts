let primed = false;

/**
 * WebKitGTK starts its media framework lazily, and its first WebCodecs call
 * (even `VideoEncoder.isConfigSupported`) crashes the whole web process when
 * nothing has started it yet. Asking a video element what it can play starts
 * it, after which encoding works. Harmless elsewhere; done once per page.
 */
export function primeMediaFramework() {
  if (primed) return;
  primed = true;
  document.createElement('video').canPlayType('video/mp4; codecs="avc1.42E01F"');
}
