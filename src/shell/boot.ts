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

export type BootOutcome =
  | { kind: 'signedIn'; user: User }
  | { kind: 'signedOut' }
  /** The service answered but could not confirm the session; the token is kept for a retry. */
  | { kind: 'failed'; error: unknown };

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

function isUnauthorized(error: unknown): boolean {
  return (error as { status?: unknown } | null)?.status === 401;
}

/**
 * Restores the signed-in user for a stored token. Only the service's own
 * refusal (401) ends the session: a server fault or a dropped connection says
 * nothing about the token, so it is kept and the user may retry. An
 * unreachable service also keeps the token for the next start.
 */
export async function restoreSession(deps: BootDeps): Promise<BootOutcome> {
  if (!(await serviceAnswers(deps)) || !deps.alive()) return { kind: 'signedOut' };
  try {
    const answer = await deps.request<{ user?: User }>('/auth/me');
    if (!answer?.user) return { kind: 'failed', error: new Error('服务返回的登录信息不完整') };
    return { kind: 'signedIn', user: answer.user };
  } catch (error) {
    if (!isUnauthorized(error)) return { kind: 'failed', error };
    if (deps.alive()) deps.removeToken();
    return { kind: 'signedOut' };
  }
}
