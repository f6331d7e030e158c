/**
 * Asks the web view to save a media file; where it cannot (a file on another
 * origin), the address opens in a new window instead. No referrer goes along.
 */
export function downloadMedia(url: string, fileName: string): void {
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.target = '_blank';
  link.rel = 'noreferrer noopener';
  document.body.append(link);
  link.click();
  link.remove();
}
