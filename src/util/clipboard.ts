/** Puts plain text on the system clipboard; a refused write (no permission, no clipboard) is ignored. */
export function copyText(text: string): void {
  try {
    void navigator.clipboard?.writeText(text).catch(() => {});
  } catch {
    // Some pages have no clipboard access at all.
  }
}
