// The little of the WebDriver protocol our desktop-window scripts speak to WebKitWebDriver, and a
// free port for it to listen on.
import net from 'node:net';

/** A TCP port on 127.0.0.1 that nothing listens on right now. */
export function freePort() {
  return new Promise((resolve) => {
    const probe = net.createServer();
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

/**
 * `webdriver(method, route, body)` against the driver at `origin`: the answer's value, or an error
 * naming the route and the driver's complaint. `timeoutMs` bounds each request when given.
 */
export function webDriverClient(origin, { timeoutMs } = {}) {
  return async (method, route, body) => {
    const response = await fetch(origin + route, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: timeoutMs === undefined ? undefined : AbortSignal.timeout(timeoutMs),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`${method} ${route}: ${JSON.stringify(answer.value)}`);
    return answer.value;
  };
}
