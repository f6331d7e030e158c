import { resolveMediaUrl } from '../api';
import { HOST_SCHEME } from '../api/runtime';

const MAX_DEPTH = 4;
const ADDRESS_KEYS = ['url', 'local_url', 'image_url', 'imageUrl', 'video_url', 'videoUrl', 'data_url', 'dataUrl', 'b64_json', 'base64'];
const NESTED_KEYS = ['data', 'images', 'outputs', 'output', 'result', 'content'];
const BASE64_KEYS = new Set(['b64_json', 'base64', 'data', 'data_url', 'dataurl']);
const ADDRESS_PREFIXES = ['http:', 'https:', 'data:', 'blob:', '/', 'asset:', 'file:', HOST_SCHEME];

function looksLikeAddress(text: string): boolean {
  const lower = text.toLowerCase();
  return ADDRESS_PREFIXES.some((prefix) => lower.startsWith(prefix));
}

function addressFrom(raw: string, key: string): string {
  const text = raw.trim();
  if (!text) return '';
  if (BASE64_KEYS.has(key.toLowerCase()) && !looksLikeAddress(text)) return `data:image/png;base64,${text}`;
  return resolveMediaUrl(text);
}

/**
 * Finds media addresses in a generation answer or task result of any shape.
 * Providers wrap their media differently, so this walks the usual members
 * a few levels deep and keeps anything that is loadable, in order of discovery.
 */
export function extractMediaUrls(value: unknown): string[] {
  const found: string[] = [];

  const offer = (text: string, key: string) => {
    const address = addressFrom(text, key);
    if (address && looksLikeAddress(address) && !found.includes(address)) found.push(address);
  };

  const walk = (node: unknown, depth: number, key: string) => {
    if (depth > MAX_DEPTH || node === null || node === undefined) return;
    if (typeof node === 'string') {
      offer(node, key);
    } else if (Array.isArray(node)) {
      node.forEach((item) => walk(item, depth + 1, key));
    } else if (typeof node === 'object') {
      const record = node as Record<string, unknown>;
      for (const name of ADDRESS_KEYS) {
        if (typeof record[name] === 'string') offer(record[name], name);
      }
      for (const name of NESTED_KEYS) {
        if (name in record) walk(record[name], depth + 1, name);
      }
    }
  };

  walk(value, 0, '');
  return found;
}
