import type { User } from '../types';

export const HEALTH_ATTEMPTS = 24;
export const HEALTH_RETRY_DELAY_MS = 250;

export interface BootDeps {
  request: <T>(path: string) => Promise<T>;
  removeToken: () => void;
  sleep: (ms: number) => Promise<void>;
  /** False once the shell has gone away; the boot then stops at its next step. */
  alive: () => boolean;
}

async function serviceAnswers(deps: BootDeps): Promise<boolean> {
  for (let attempt = 1; attempt <= HEALTH_ATTEMPTS && deps.alive(); attempt += 1) {
    try {
      await deps.request('/health');
      return true;
    } catch {
      await deps.sleep(HEALTH_RETRY_DELAY_MS);
    }
  }
  return false;
}

/**
 * Restores the signed-in user for a stored token. An unreachable service
 * keeps the token (the next start may reach it); a token the service does not
 * accept is removed.
 */
export async function restoreSession(deps: BootDeps): Promise<User | null> {
  if (!(await serviceAnswers(deps)) || !deps.alive()) return null;
  try {
    const answer = await deps.request<{ user?: User }>('/auth/me');
    if (!answer.user) throw new Error('no user in the answer');
    return answer.user;
  } catch {
    if (deps.alive()) deps.removeToken();
    return null;
  }
}
