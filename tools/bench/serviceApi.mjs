// One JSON call to tovani-server (or the fake provider's control routes) for
// the benchmarks' set-up; any answer but 2xx stops the benchmark.
export async function call(origin, token, method, route, body) {
  const response = await fetch(origin + route, {
    method,
    headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${method} ${route}: ${response.status} ${await response.text()}`);
  return response.json();
}
