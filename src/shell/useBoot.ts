import { useEffect, useState } from 'react';
import { apiRequest, sessionToken, setSessionToken } from '../api';
import { useStudio } from '../store/studio';
import { sleep } from '../util/sleep';
import { restoreSession } from './boot';

/** True while a stored session is being restored; runs once per start. */
export function useBoot(): boolean {
  const [booting, setBooting] = useState(() => sessionToken() !== '');
  useEffect(() => {
    // Without a stored token there is nothing to restore and no request is made.
    if (!sessionToken()) return;
    let alive = true;
    void restoreSession({
      request: (path) => apiRequest(path),
      removeToken: () => void setSessionToken(''),
      sleep,
      alive: () => alive,
    }).then((user) => {
      if (!alive) return;
      useStudio.getState().setUser(user);
      setBooting(false);
    });
    return () => {
      alive = false;
    };
  }, []);
  return booting;
}
