// Build-time settings shared by both pages. The desktop host reads the same
// names from CMake options so both sides agree on one value per build.
export function buildSettings(env: NodeJS.ProcessEnv = process.env) {
  return {
    REMOTE_BACKEND_ORIGIN: env.REMOTE_BACKEND_ORIGIN || 'http://127.0.0.1:3210',
    UPDATE_MANIFEST_URL: env.UPDATE_MANIFEST_URL || 'https://updates.tovani.app/updates/latest.json',
    DEFAULT_MODEL_BASE_URL: env.DEFAULT_MODEL_BASE_URL || 'https://api.openai.com/v1',
    DEFAULT_LOGIN_EMAIL: env.DEFAULT_LOGIN_EMAIL || '',
  };
}

export function settingsDefines(env: NodeJS.ProcessEnv = process.env) {
  return Object.fromEntries(
    Object.entries(buildSettings(env)).map(([key, value]) => [`import.meta.env.${key}`, JSON.stringify(value)]),
  );
}
