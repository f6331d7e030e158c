// The desktop host's command bridge, installed by a script it injects into
// every page. Looked up at each call because the script may arrive after this
// module has been evaluated.

export interface HostBridge {
  invoke(name: string, args: object): Promise<unknown>;
}

declare global {
  interface Window {
    __TOVANI_HOST__?: HostBridge;
  }
}

export function hostBridge(): HostBridge | undefined {
  if (typeof window === 'undefined') return undefined;
  const bridge = window.__TOVANI_HOST__;
  return bridge && typeof bridge.invoke === 'function' ? bridge : undefined;
}
