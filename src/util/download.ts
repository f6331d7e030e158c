function clickLink(href: string, fileName: string, target?: string): void {
  const link = document.createElement('a');
  link.href = href;
  link.download = fileName;
  if (target) link.target = target;
  document.body.append(link);
  link.click();
  link.remove();
}

function downloadBlob(fileName: string, blob: Blob): void {
  const url = URL.createObjectURL(blob);
  clickLink(url, fileName);
  // The download has taken its copy once the click has been handled.
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

/** Hands generated text to the user as a file download. */
export function downloadText(fileName: string, text: string, mimeType: string): void {
  downloadBlob(fileName, new Blob([text], { type: mimeType }));
}

/**
 * Saves the media behind an address as a file. A link to another origin would
 * be followed instead of saved, so the bytes are fetched first; when that is
 * refused the address opens on its own, never in place of the application.
 */
export async function downloadMedia(url: string, fileName: string): Promise<void> {
  try {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    downloadBlob(fileName, await response.blob());
  } catch {
    clickLink(url, fileName, '_blank');
  }
}
