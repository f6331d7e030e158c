// Where requests go, decided once from how the page was loaded.

/** The desktop host serves its pages from this scheme (tovani://app/…). */
export const HOST_SCHEME = 'tovani:';
/** The local service that a desktop build may be pointed at with ?backend=local. */
export const LOCAL_BACKEND_ORIGIN = 'http://127.0.0.1:3210';

export interface PageLocation {
  protocol: string;
  search: string;
}

export interface RuntimeInputs {
  remoteOrigin: string;
  location: PageLocation;
  hasHostBridge: boolean;
  /** Development builds may always talk to the local service. Off in the product. */
  developmentSwitch: boolean;
}

export interface RuntimeSettings {
  REMOTE_BACKEND_ORIGIN: string;
  isHostRuntime: boolean;
  nonHttpShell: boolean;
  desktopRuntime: boolean;
  useLocalBackend: boolean;
  BACKEND_ORIGIN: string;
  API_ROOT: string;
  CLOUD_API_ROOT: string;
  /** The page's own scheme with its colon, for protocol-relative media addresses. */
  pageProtocol: string;
}

export function runtimeSettings({ remoteOrigin, location, hasHostBridge, developmentSwitch }: RuntimeInputs): RuntimeSettings {
  const protocol = location.protocol.toLowerCase();
  // The host serves only from its own scheme, so the scheme doubles as the
  // host-name test: tovani://app/ has the host name "app" under no other scheme.
  const isHostRuntime = hasHostBridge || protocol === HOST_SCHEME;
  const nonHttpShell = protocol !== 'http:' && protocol !== 'https:';
  const desktopRuntime = isHostRuntime || nonHttpShell;
  const wantsLocal = new URLSearchParams(location.search).get('backend') === 'local';
  const useLocalBackend = desktopRuntime && (developmentSwitch || wantsLocal);
  const BACKEND_ORIGIN = useLocalBackend ? LOCAL_BACKEND_ORIGIN : remoteOrigin;
  return {
    REMOTE_BACKEND_ORIGIN: remoteOrigin,
    isHostRuntime,
    nonHttpShell,
    desktopRuntime,
    useLocalBackend,
    BACKEND_ORIGIN,
    API_ROOT: desktopRuntime ? `${BACKEND_ORIGIN}/api` : '/api',
    CLOUD_API_ROOT: `${remoteOrigin}/api`,
    pageProtocol: location.protocol,
  };
}
