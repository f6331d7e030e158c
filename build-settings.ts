// Build-time settings shared by both pages and the desktop host. The defaults
// live in build-settings.json, which CMake reads too, and an environment
// variable of the same name overrides one for a build, on both sides alike.
// The application version is package.json's, the one place it is written.
import defaults from './build-settings.json';
import packageJson from './package.json';

export type BuildSettings = typeof defaults;

export const APP_VERSION: string = packageJson.version;

export function buildSettings(env: NodeJS.ProcessEnv = process.env): BuildSettings {
  return Object.fromEntries(
    Object.entries(defaults).map(([name, fallback]) => [name, env[name] || fallback]),
  ) as BuildSettings;
}

export function settingsDefines(env: NodeJS.ProcessEnv = process.env) {
  const values = { ...buildSettings(env), APP_VERSION };
  return Object.fromEntries(Object.entries(values).map(([key, value]) => [`import.meta.env.${key}`, JSON.stringify(value)]));
}
