import { compareVersions } from './versions';

/** The application's version, taken from package.json at build time. */
export const APP_VERSION = import.meta.env.APP_VERSION;

export interface UpdateManifest {
  version: string;
  downloadUrl: string;
  notes?: string[];
  publishedAt?: string | null;
  mandatory?: boolean;
}

export function dismissalKey(offeredVersion: string): string {
  return `tovani-update-dismissed:${APP_VERSION}:${offeredVersion}`;
}

export interface UpdateCheckDeps {
  manifestUrl: string;
  fetch: typeof fetch;
  storage: Pick<Storage, 'getItem'>;
  now: () => number;
  /** False once the user who started the check is no longer signed in. */
  stillWanted: () => boolean;
}

function isText(value: unknown): value is string {
  return typeof value === 'string' && value !== '';
}

/** The manifest of a newer version worth offering, or null. Never throws. */
export async function checkForUpdate(deps: UpdateCheckDeps): Promise<UpdateManifest | null> {
  try {
    // Straight from the page: the manifest is public and needs no session.
    const response = await deps.fetch(`${deps.manifestUrl}?t=${deps.now()}`, { cache: 'no-store' });
    if (!response.ok) return null;
    const manifest = (await response.json()) as Partial<UpdateManifest> | null;
    if (!deps.stillWanted() || !manifest || !isText(manifest.version) || !isText(manifest.downloadUrl)) return null;
    if (compareVersions(manifest.version, APP_VERSION) <= 0) return null;
    if (deps.storage.getItem(dismissalKey(manifest.version)) === '1') return null;
    return {
      ...manifest,
      version: manifest.version,
      downloadUrl: manifest.downloadUrl,
      notes: Array.isArray(manifest.notes) ? manifest.notes.filter((note) => typeof note === 'string') : [],
    };
  } catch {
    return null;
  }
}
