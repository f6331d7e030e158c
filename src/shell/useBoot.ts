import { useEffect, useState } from 'react';
import { apiRequest, sessionToken, setSessionToken } from '../api';
import { useStudio } from '../store/studio';
import { userMessage } from '../util/failureText';
import { sleep } from '../util/sleep';
import { restoreSession } from './boot';
import { enterStudio } from './session';

export interface BootFailure {
  message: string;
  retry: () => void;
  /** Gives up on the stored session for now and shows the sign-in page. */
  signInAgain: () => void;
}

type BootState = { phase: 'connecting' } | { phase: 'failed'; message: string } | { phase: 'done' };

/**
 * Restores a stored session once per start. `booting` stays true while the
 * service is being asked and while a failure is shown, so neither the sign-in
 * page nor the studio appears before the session is decided.
 */
export function useBoot(): { booting: boolean; failure: BootFailure | null } {
  const [state, setState] = useState<BootState>(() => (sessionToken() ? { phase: 'connecting' } : { phase: 'done' }));
  const [round, setRound] = useState(0);

  useEffect(() => {
    // Without a stored token there is nothing to restore and no request is made.
    if (!sessionToken()) return;
    let alive = true;
    const finish = (next: BootState) => alive && setState(next);
    void (async () => {
      try {
        const outcome = await restoreSession({
          request: (path) => apiRequest(path),
          removeToken: () => void setSessionToken(''),
          sleep,
          alive: () => alive,
        });
        if (!alive) return;
        if (outcome.kind === 'failed') return finish({ phase: 'failed', message: userMessage(outcome.error) });
        if (outcome.kind === 'signedIn') await enterStudio(outcome.user);
        finish({ phase: 'done' });
      } catch (error) {
        // Whatever fails in the last steps (a full local store, say), the boot
        // ends with a message instead of leaving the connecting screen up.
        finish({ phase: 'failed', message: userMessage(error) });
      }
    })();
    return () => {
      alive = false;
    };
  }, [round]);

  const failure: BootFailure | null =
    state.phase === 'failed'
      ? {
          message: state.message,
          retry: () => {
            setState({ phase: 'connecting' });
            setRound((value) => value + 1);
          },
          signInAgain: () => {
            try {
              useStudio.getState().setUser(null);
            } catch {
              // Signed out in memory already; the record is rewritten by the next change.
            }
            setState({ phase: 'done' });
          },
        }
      : null;
  return { booting: state.phase !== 'done', failure };
}
