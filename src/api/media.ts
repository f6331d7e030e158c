import { HOST_SCHEME } from './runtime';

export interface MediaContext {
  desktopRuntime: boolean;
  BACKEND_ORIGIN: string;
  pageProtocol: string;
}

const LOADABLE_SCHEMES = ['data:', 'blob:', 'http:', 'https:', 'asset:', 'file:', HOST_SCHEME];
const SERVICE_MEDIA_PREFIXES = ['/media/', '/assets/'];

/** Turns a media reference from the service into an address the page can load. */
export function resolveMediaUrlIn(context: MediaContext, value: string | null | undefined): string {
  const text = (value ?? '').trim();
  if (!text) return '';
  const lower = text.toLowerCase();
  if (LOADABLE_SCHEMES.some((scheme) => lower.startsWith(scheme))) return text;
  if (text.startsWith('//')) return context.pageProtocol + text;
  if (SERVICE_MEDIA_PREFIXES.some((prefix) => text.startsWith(prefix))) {
    // Outside the desktop the page shares the service's origin.
    return context.desktopRuntime ? context.BACKEND_ORIGIN + text : text;
  }
  return text;
}
