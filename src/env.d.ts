/// <reference types="vite/client" />

interface ImportMetaEnv {
  readonly REMOTE_BACKEND_ORIGIN: string;
  readonly UPDATE_MANIFEST_URL: string;
  readonly DEFAULT_MODEL_BASE_URL: string;
  readonly DEFAULT_LOGIN_EMAIL: string;
  readonly APP_VERSION: string;
}
