import { apiRequest, setSessionToken } from '../api';
import { useStudio } from '../store/studio';

/** Ends the session on this device at once; the service is told without waiting for it. */
export function signOut(): void {
  apiRequest('/auth/logout', { method: 'POST' }).catch(() => {});
  void setSessionToken('');
  useStudio.getState().logout();
}
