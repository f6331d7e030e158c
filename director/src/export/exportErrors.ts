/** A failure whose message is the one the user reads. */
export class ExportError extends Error {}

/** The user stopped the export; never shown as a failure. */
export class ExportCancelled extends Error {}

export function throwIfCancelled(signal: AbortSignal) {
  if (signal.aborted) throw new ExportCancelled('cancelled');
}
