// Opens a bench page in the desktop window: the built `tovani` host under Xvfb, driven through
// WebKitGTK's WebDriver (allowed only with TOVANI_TEST_AUTOMATION=1), so that its figures come from
// the web view and the software rendering the product really runs on.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { freePort, webDriverClient } from '../../../host/tests/window/webDriver.mjs';

const repo = resolve(import.meta.dirname, '../../..');
const HOST_BINARY = join(repo, 'build/bin/tovani');
const sleep = (ms) => new Promise((resume) => setTimeout(resume, ms));

/**
 * Runs `use(page)` with a page that can `open()` `url` and `evaluate(fn, arg)` in it, like
 * playwright's page does; the window, its display and its session bus end afterwards.
 */
export async function withWindowPage(url, use) {
  const work = mkdtempSync(join(tmpdir(), 'capture-window-'));
  const port = await freePort();
  // Its own process group, with the display and the bus: one signal ends all of them.
  const driver = spawn('dbus-run-session', ['--', 'xvfb-run', '-a', '-s', '-screen 0 1440x900x24', 'WebKitWebDriver', `--port=${port}`], {
    detached: true,
    stdio: 'ignore',
    cwd: work,
    env: {
      ...process.env,
      TOVANI_TEST_AUTOMATION: '1',
      HOME: work,
      XDG_DATA_HOME: join(work, 'data'),
      XDG_CONFIG_HOME: join(work, 'config'),
      XDG_CACHE_HOME: join(work, 'cache'),
    },
  });
  const ended = new Promise((done) => driver.once('exit', done));
  // No limit per request: an export is one long script call, and the bench's stages carry the time limits.
  const webdriver = webDriverClient(`http://127.0.0.1:${port}`);
  let session = null;
  try {
    for (let tries = 0; ; tries += 1) {
      try {
        await webdriver('GET', '/status');
        break;
      } catch (error) {
        if (tries > 100) throw new Error(`WebKitWebDriver did not start: ${error.message}`);
        await sleep(200);
      }
    }
    const { sessionId } = await webdriver('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: HOST_BINARY, args: [] } } },
    });
    session = `/session/${sessionId}`;
    // The bench's own stages carry the time limits.
    await webdriver('POST', `${session}/timeouts`, { script: 3_600_000, pageLoad: 600_000 });
    const page = {
      open: () => webdriver('POST', `${session}/url`, { url }),
      async evaluate(fn, arg) {
        const script = `const done = arguments[1];
          Promise.resolve().then(() => (${fn})(arguments[0]))
            .then((value) => done({ value }), (error) => done({ error: String(error?.message ?? error) }));`;
        const answer = await webdriver('POST', `${session}/execute/async`, { script, args: [arg ?? null] });
        if (answer?.error) throw new Error(answer.error);
        return answer?.value;
      },
    };
    return await use(page);
  } finally {
    if (session) await webdriver('DELETE', session).catch(() => {});
    try {
      process.kill(-driver.pid, 'SIGTERM');
    } catch {
      // already gone
    }
    await Promise.race([ended, sleep(5000)]);
    rmSync(work, { recursive: true, force: true });
  }
}
