// fetch cannot report how much of a request body has gone out (a streamed
// body would, but browsers stream request bodies over HTTP/2 only), so
// requests that show upload progress are sent this older way.
import type { UploadProgress } from './transport';

const NULL_BODY_STATUSES = new Set([101, 204, 205, 304]);

export function sendWithProgress(url: string, init: RequestInit, onProgress: UploadProgress): Promise<Response> {
  return new Promise((resolve, reject) => {
    const request = new XMLHttpRequest();
    request.open(init.method ?? 'GET', url);
    new Headers(init.headers).forEach((value, name) => request.setRequestHeader(name, value));
    request.upload.onprogress = (event) => onProgress(event.loaded, event.lengthComputable ? event.total : 0);
    request.onload = () => {
      const body = NULL_BODY_STATUSES.has(request.status) ? null : request.responseText;
      resolve(new Response(body, { status: request.status, headers: { 'Content-Type': request.getResponseHeader('Content-Type') ?? 'application/json' } }));
    };
    // Worded like fetch's own network failure, which the transport knows how to explain.
    request.onerror = () => reject(new TypeError('Failed to fetch'));
    request.onabort = () => reject(new DOMException('The request was aborted.', 'AbortError'));
    init.signal?.addEventListener('abort', () => request.abort(), { once: true });
    request.send((init.body ?? null) as XMLHttpRequestBodyInit | null);
  });
}
