import { useEffect, useState } from 'react';
import { useStudio } from '../store/studio';
import { checkForUpdate, dismissalKey, type UpdateManifest } from './updateCheck';

/**
 * Looks for a newer version each time a user becomes signed in. `checked`
 * turns true once the check has decided, banner or not, in the same render
 * that shows the banner.
 */
export function useUpdateCheck(userId: string | undefined) {
  const [manifest, setManifest] = useState<UpdateManifest | null>(null);
  const [dismissed, setDismissed] = useState(false);
  const [checkedFor, setCheckedFor] = useState<string | undefined>(undefined);

  useEffect(() => {
    if (!userId) return;
    let alive = true;
    void checkForUpdate({
      manifestUrl: import.meta.env.UPDATE_MANIFEST_URL,
      fetch: (input, init) => window.fetch(input, init),
      storage: window.localStorage,
      now: Date.now,
      stillWanted: () => alive && useStudio.getState().user?.id === userId,
    }).then((found) => {
      if (!alive) return;
      if (found) setManifest(found);
      setCheckedFor(userId);
    });
    return () => {
      alive = false;
    };
  }, [userId]);

  function dismiss() {
    if (!manifest) return;
    try {
      window.localStorage.setItem(dismissalKey(manifest.version), '1');
    } catch {
      // Storage full or blocked: the banner still goes away for this run.
    }
    setDismissed(true);
  }

  return { manifest: dismissed ? null : manifest, dismiss, checked: userId !== undefined && checkedFor === userId };
}
