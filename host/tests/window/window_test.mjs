// Real-window test of the desktop host: the built `tovani` under Xvfb, driven
// through WebKitGTK's WebDriver (allowed only with TOVANI_TEST_AUTOMATION=1),
// talking to a real `tovani-server`; native dialogs and key presses go
// through X with xdotool, the keyring is gnome-keyring on a private bus.
//
//   xvfb-run -a node window_test.mjs <tovani> <tovani-server> <dist-dir>
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { mediaInWindow } from './canvasMedia.mjs';
import { exportInWindow } from './deskExport.mjs';
import { playbackInWindow } from './deskPlayback.mjs';
import { freePort, webDriverClient } from './webDriver.mjs';

const [hostBinary, serverBinary, distDir] = process.argv.slice(2).map((given) => path.resolve(given));
const fakeProviderScript = path.resolve(import.meta.dirname, '../../../tools/fake-provider/server.mjs');
const work = mkdtempSync(path.join(os.tmpdir(), 'tovani-window-'));
const started = [];
const checks = [];
let media = null;
let driverProcess = null;

// Runs in a page of another origin inside our page: everything it might use
// to reach the host's commands, and what became of each attempt.
const foreignFrameProbe = `
  const attempt = (action) => { try { action(); return 'reached'; } catch { return 'blocked'; } };
  parent.postMessage({
    bridge: typeof window.__TOVANI_HOST__,
    handlers: [typeof window.webkit?.messageHandlers?.tovani, typeof window.webkit?.messageHandlers?.tovaniOpenLink],
    parentBridge: attempt(() => parent.__TOVANI_HOST__.invoke('cloud_request', { request: { method: 'GET', path: '/projects' } })),
    topEvent: attempt(() => top.document.dispatchEvent(new CustomEvent('tovani-host:call', { detail: '{}' }))),
  }, '*');`;

function check(name, body) {
  checks.push({ name, body });
}

function startProcess(command, args, options = {}) {
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'inherit'], ...options });
  started.push(child);
  return child;
}

function firstLineMatching(child, pattern) {
  return new Promise((resolve, reject) => {
    let seen = '';
    child.stdout.on('data', (chunk) => {
      seen += chunk;
      const match = seen.match(pattern);
      if (match) resolve(match);
    });
    child.on('exit', (code) => reject(new Error(`${command(child)} ended (${code}) before printing ${pattern}`)));
  });
}
const command = (child) => child.spawnargs.join(' ');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function waitFor(what, probe, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    try {
      const value = await probe();
      if (value) return value;
    } catch {
      // not ready yet
    }
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(200);
  }
}

// A default handler for https addresses that records what it was asked to
// open, so the link script's hand-over to the system can be observed.
function installRecordingBrowser() {
  const opened = path.join(work, 'opened.txt');
  const opener = path.join(work, 'record-open.sh');
  writeFileSync(opener, `#!/bin/sh\necho "$1" >> '${opened}'\n`);
  chmodSync(opener, 0o755);
  mkdirSync(path.join(work, 'data/applications'), { recursive: true });
  mkdirSync(path.join(work, 'config'), { recursive: true });
  writeFileSync(
    path.join(work, 'data/applications/tovani-test-browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=Recorder\nExec=${opener} %u\nMimeType=x-scheme-handler/https;x-scheme-handler/http;\n`,
  );
  writeFileSync(
    path.join(work, 'config/mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/https=tovani-test-browser.desktop\nx-scheme-handler/http=tovani-test-browser.desktop\n',
  );
  return opened;
}

async function main() {
  // Without any display the host must say so and fail.
  const headless = spawnSync(hostBinary, [], {
    env: { ...process.env, DISPLAY: '', WAYLAND_DISPLAY: '' },
    encoding: 'utf8',
    timeout: 20000,
  });
  assert.notEqual(headless.status, 0, 'start without a display must fail');
  assert.match(headless.stderr, /启动Tovani失败/);
  console.log('ok - no display: "启动Tovani失败" on stderr, exit status', headless.status);

  const provider = startProcess(process.execPath, [fakeProviderScript]);
  const [, providerOrigin] = await firstLineMatching(provider, /listening on (http:\/\/127\.0\.0\.1:\d+)/);
  const server = startProcess(serverBinary, ['--listen', '127.0.0.1:0', '--data', path.join(work, 'server-data'),
    '--provider-url', `${providerOrigin}/v1`]);
  const [, serverOrigin] = await firstLineMatching(server, /listening on (http:\/\/127\.0\.0\.1:\d+)/);
  const providerControl = async (action, body = {}) => {
    const response = await fetch(`${providerOrigin}/__control/${action}`, {
      method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body),
    });
    assert.ok(response.ok, `fake provider ${action}: ${response.status}`);
    return response.json();
  };

  // Another origin, like the service's media files and any site a page may
  // embed: it serves a picture, and a page that tries to reach the host.
  const picture = Buffer.from('89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478da63f8ffff3f0005fe02fea7d6a4bd0000000049454e44ae426082', 'hex');
  media = http.createServer((request, response) => {
    if (request.url === '/foreign.html') {
      response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
      response.end(`<!doctype html><script>${foreignFrameProbe}</script>`);
      return;
    }
    response.writeHead(200, { 'content-type': 'image/png', 'content-length': picture.length });
    response.end(picture);
  });
  await new Promise((resolve) => media.listen(0, '127.0.0.1', resolve));
  const mediaOrigin = `http://127.0.0.1:${media.address().port}`;

  const opened = installRecordingBrowser();
  mkdirSync(path.join(work, 'home'));
  const statusFile = path.join(work, 'host-status');
  const wrapper = path.join(work, 'tovani-wrapper.sh');
  // Records the host's own exit status; the driver passes "--automation".
  writeFileSync(wrapper, `#!/bin/sh\n'${hostBinary}' "$@"\necho $? > '${statusFile}'\n`);
  chmodSync(wrapper, 0o755);

  // A private session bus: no keyring service at first, one started later.
  const bus = startProcess('dbus-daemon', ['--session', '--nofork', '--print-address=1']);
  const [busAddress] = await firstLineMatching(bus, /unix:[^\n]+/);

  const driverPort = await freePort();
  // Its own process group: the host and WebKit's helper processes it starts
  // stay in it, so the teardown can tell when every one of them has ended.
  driverProcess = startProcess('WebKitWebDriver', [`--port=${driverPort}`], {
    detached: true,
    cwd: work,
    env: {
      ...process.env,
      TOVANI_TEST_AUTOMATION: '1',
      TOVANI_TEST_CLOUD_ORIGIN: serverOrigin,
      DBUS_SESSION_BUS_ADDRESS: busAddress,
      XDG_DATA_HOME: path.join(work, 'data'),
      XDG_CONFIG_HOME: path.join(work, 'config'),
      XDG_CACHE_HOME: path.join(work, 'cache'),
      HOME: path.join(work, 'home'),
    },
  });
  const webdriver = webDriverClient(`http://127.0.0.1:${driverPort}`, { timeoutMs: 60000 });
  await waitFor('WebKitWebDriver', () => webdriver('GET', '/status'));
  const { sessionId } = await webdriver('POST', '/session', {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: wrapper, args: [] } } },
  });
  const session = `/session/${sessionId}`;
  const inPage = (script, ...args) => webdriver('POST', `${session}/execute/async`, { script, args });

  await waitFor('the main page', async () =>
    (await webdriver('GET', `${session}/url`)) === 'tovani://app/index.html' &&
    (await inPage('arguments[0](document.readyState)')) === 'complete');

  check('window: title and 1440 × 900, not below 1050 × 680', async () => {
    assert.equal(await webdriver('GET', `${session}/title`), readTitle(path.join(distDir, 'index.html')));
    const rect = await webdriver('GET', `${session}/window/rect`);
    assert.deepEqual([rect.width, rect.height], [1440, 900]);
    const shrunk = await webdriver('POST', `${session}/window/rect`, { width: 600, height: 400 });
    assert.ok(shrunk.width >= 1050 && shrunk.height >= 680, `shrunk to ${shrunk.width} × ${shrunk.height}`);
  });

  check('pages come from the embedded table, origin tovani://app; missing built files are not found', async () => {
    const paths = ['/', '/director', '/director/index.html?instanceId=1&theme=dark', '/no/such/page',
      '/assets/missing.js', '/director/assets/missing.css'];
    const page = await inPage(`const [paths, done] = arguments;
      Promise.all(paths.map((p) => fetch(p).then((r) => r.text().then((text) => ({ status: r.status, text })))))
        .then((answers) => done({ origin: location.origin, answers, bridge: typeof window.__TOVANI_HOST__?.invoke }),
              (error) => done({ error: String(error) }));`, paths);
    assert.equal(page.origin, 'tovani://app');
    assert.equal(page.bridge, 'function');
    const main = readFileSync(path.join(distDir, 'index.html'), 'utf8');
    const director = readFileSync(path.join(distDir, 'director/index.html'), 'utf8');
    assert.deepEqual(page.answers.map((answer) => answer.status), [200, 200, 200, 200, 404, 404]);
    assert.deepEqual(page.answers.slice(0, 4).map((answer) => answer.text), [main, director, director, main]);
  });

  check('cloud_request relays to tovani-server and answers {status, body}', async () => {
    const answers = await inPage(`const [done, invoke] = [arguments[0], (request) =>
        window.__TOVANI_HOST__.invoke('cloud_request', { request }).then((v) => ({ keys: Object.keys(v), ...v }), (e) => ({ error: e.message }))];
      Promise.all([
        invoke({ method: 'GET', path: '/health', body: null, authorization: '' }),
        invoke({ method: 'GET', path: 'auth/me', body: null, authorization: '' }),
        invoke({ method: 'POST', path: '//auth/login', body: '{}', authorization: null }),
      ]).then(done);`);
    assert.deepEqual(answers[0].keys, ['status', 'body']);
    assert.equal(answers[0].status, 200, JSON.stringify(answers[0]));
    assert.equal(answers[1].status, 401, JSON.stringify(answers[1]));
    assert.ok(JSON.parse(answers[1].body).error.message, 'the 401 carries the service message');
    assert.ok(answers[2].status >= 400 && answers[2].status < 500, JSON.stringify(answers[2]));
  });

  check('unknown commands and wrong argument types are refused', async () => {
    const refusals = await inPage(`const done = arguments[0];
      const outcome = (promise) => promise.then((v) => ({ resolved: v }), (e) => ({ error: e instanceof Error, message: e.message }));
      Promise.all([
        outcome(window.__TOVANI_HOST__.invoke('shell_execute', {})),
        outcome(window.__TOVANI_HOST__.invoke('cloud_request', { request: { method: 1, path: '/health' } })),
      ]).then(done);`);
    assert.deepEqual(refusals[0], { error: true, message: '未知命令：shell_execute' });
    assert.deepEqual(refusals[1], { error: true, message: '参数 method 必须是文本' });
  });

  check('the director page in an iframe shares the origin; the commands stay with the top page', async () => {
    const frame = await inPage(`const done = arguments[0];
      const iframe = document.createElement('iframe');
      iframe.src = '/director/index.html?instanceId=test&theme=dark';
      iframe.onload = () => { done({ origin: iframe.contentWindow.location.origin, title: iframe.contentDocument.title,
        bridge: typeof iframe.contentWindow.__TOVANI_HOST__ }); iframe.remove(); };
      document.body.appendChild(iframe);`);
    assert.deepEqual(frame, {
      origin: 'tovani://app',
      title: readTitle(path.join(distDir, 'director/index.html')),
      bridge: 'undefined',
    });
  });

  check('a page of another origin in an iframe cannot reach any command', async () => {
    const report = await inPage(`const [address, done] = arguments;
      const iframe = document.createElement('iframe');
      window.addEventListener('message', (event) => {
        if (event.source === iframe.contentWindow) { done(event.data); iframe.remove(); }
      });
      iframe.src = address;
      document.body.appendChild(iframe);`, `${mediaOrigin}/foreign.html`);
    assert.deepEqual(report, {
      bridge: 'undefined',
      handlers: ['undefined', 'undefined'],
      parentBridge: 'blocked',
      topEvent: 'blocked',
    });
    // Our page itself sees the bridge object only, never the handlers behind it.
    const handlers = await inPage(`arguments[0]([typeof window.webkit?.messageHandlers?.tovani,
      typeof window.webkit?.messageHandlers?.tovaniOpenLink])`);
    assert.deepEqual(handlers, ['undefined', 'undefined']);
  });

  check('the page may call the service directly (CORS with preflight)', async () => {
    const direct = await inPage(`const [origin, done] = arguments;
      fetch(origin + '/api/auth/login', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: '{}' })
        .then((r) => r.text().then((body) => done({ status: r.status, body })), (e) => done({ error: String(e) }));`,
    serverOrigin);
    assert.ok(direct.status >= 400 && direct.status < 500, JSON.stringify(direct));
    assert.ok(JSON.parse(direct.body).error.message);
  });

  check('links with target _blank open with the default handler, others are left alone', async () => {
    const clicks = await inPage(`const done = arguments[0];
      const results = [];
      // Runs after the page's own listeners; stops any real navigation.
      const record = (event) => { results.push(event.defaultPrevented); event.preventDefault(); };
      window.addEventListener('click', record);
      const click = (href, target) => {
        const anchor = document.createElement('a');
        anchor.href = href;
        if (target) anchor.target = target;
        anchor.innerHTML = '<span><b>deep</b></span>';
        document.body.appendChild(anchor);
        anchor.querySelector('b').click();
        anchor.remove();
      };
      click('https://example.com/tovani-download', '_blank');
      click('https://example.com/same-view');
      click('ftp://example.com/file', '_blank');
      window.removeEventListener('click', record);
      done(results);`);
    assert.deepEqual(clicks, [true, false, false]);
    const recorded = await waitFor('the default handler', () => existsSync(opened) && readFileSync(opened, 'utf8'));
    assert.equal(recorded.trim(), 'https://example.com/tovani-download');
  });

  const saveDialog = () => spawnSync('xdotool', ['search', '--name', '保存文件'], { encoding: 'utf8' }).stdout.trim().split('\n')[0];

  check('page downloads (blob:, data: and media addresses) go through the native save dialog', async () => {
    const downloads = [
      ['分镜.txt', `URL.createObjectURL(new Blob(['分镜 storyboard'], { type: 'text/plain' }))`, Buffer.from('分镜 storyboard')],
      ['chat.md', `'data:text/markdown;charset=utf-8,' + encodeURIComponent('# 对话')`, Buffer.from('# 对话')],
      // Another origin: WebKit ignores the name and opens the picture, which
      // the host turns into a download instead of leaving the application.
      ['画面.png', `'${mediaOrigin}/media/' + encodeURIComponent('画面.png')`, picture],
    ];
    for (const [name, address, contents] of downloads) {
      await inPage(`const done = arguments[0];
        const anchor = document.createElement('a');
        anchor.href = ${address};
        anchor.download = ${JSON.stringify(name)};
        document.body.appendChild(anchor);
        anchor.click();
        anchor.remove();
        done();`);
      // Answered the way a user would: Enter keeps the suggested name in the
      // starting folder. A dialog that shows before it takes keys (on a busy
      // machine) gets Enter again once it has had time to close.
      const saved = path.join(work, 'home', name);
      const savedBytes = () => existsSync(saved) && readFileSync(saved).length > 0 && readFileSync(saved);
      await waitFor(`the saved ${name}`, async () => {
        const dialog = saveDialog();
        if (dialog) {
          spawnSync('xdotool', ['windowfocus', '--sync', dialog]);
          spawnSync('xdotool', ['key', '--window', dialog, 'Return']);
          await waitFor('the dialog to close', () => !saveDialog(), 3000).catch(() => {});
        }
        return savedBytes();
      }, 30000);
      assert.deepEqual(savedBytes(), contents);
      await waitFor('the dialog to close', () => !saveDialog());
    }
    assert.equal(await webdriver('GET', `${session}/url`), 'tovani://app/index.html', 'the page stays where it was');
  });

  check('clipboard writes and the editing shortcuts work in a text field', async () => {
    const written = await inPage(`const done = arguments[0];
      const input = document.createElement('input');
      input.id = 'editing-check';
      document.body.prepend(input);
      input.focus();
      navigator.clipboard.writeText('剪贴板').then(() => done('written'), (e) => done(String(e)));`);
    assert.equal(written, 'written');
    // Real key presses through X into the window, as a user types them.
    const window = spawnSync('xdotool', ['search', '--name', 'Tovani AI 漫剧工坊'], { encoding: 'utf8' }).stdout.trim().split('\n')[0];
    spawnSync('xdotool', ['windowfocus', '--sync', window]);
    const value = () => inPage(`arguments[0](document.getElementById('editing-check').value)`);
    // Keys reach the page in order; each step waits for the field to show it.
    const pressUntil = async (expected, what, ...keys) => {
      spawnSync('xdotool', ['key', '--delay', '50', ...keys]);
      await waitFor(`${what} to give ${JSON.stringify(expected)}`, async () => (await value()) === expected, 5000)
        .catch(async (error) => assert.fail(`${error.message}; the field holds ${JSON.stringify(await value())}`));
    };
    await pressUntil('剪贴板', 'paste of what the page wrote to the clipboard', 'ctrl+v');
    await pressUntil('剪贴板剪贴板', 'select all, copy, End, paste', 'ctrl+a', 'ctrl+c', 'End', 'ctrl+v');
    await pressUntil('', 'cut', 'ctrl+a', 'ctrl+x');
    await pressUntil('剪贴板剪贴板', 'undo', 'ctrl+z');
    await pressUntil('', 'redo', 'ctrl+shift+z');
    // A page that handles the key itself (the canvas's own undo) keeps it:
    // had the window undone as well, the field would hold the text before "x".
    await inPage(`const input = document.getElementById('editing-check');
      input.addEventListener('keydown', (event) => {
        if (event.ctrlKey && event.key === 'z') { event.preventDefault(); window.pageUndoCount = (window.pageUndoCount ?? 0) + 1; }
      });
      arguments[0]();`);
    await pressUntil('x', 'a key the page took, then x', 'ctrl+z', 'x');
    assert.equal(await inPage('arguments[0](window.pageUndoCount)'), 1);
  });

  const credentialRoundTrip = () => inPage(`const done = arguments[0];
    const call = (name, args) => window.__TOVANI_HOST__.invoke(name, args).then((value) => ({ value }), (e) => ({ error: e.message }));
    (async () => [
      await call('credential_set', { key: 'tovani-session', value: '令牌-123' }),
      await call('credential_get', { key: 'tovani-session' }),
      await call('credential_delete', { key: 'tovani-session' }),
      await call('credential_get', { key: 'tovani-session' }),
    ])().then(done);`);

  check('without a keyring service the credential commands reject at once with a clear text', async () => {
    const started = Date.now();
    const answers = await credentialRoundTrip();
    assert.ok(Date.now() - started < 10000, 'the page must not wait for a keyring that does not run');
    for (const answer of answers) assert.match(answer.error ?? '', /^系统钥匙串不可用：/);
  });

  check('with gnome-keyring running the token round-trips through the Secret Service', async () => {
    const keyring = startProcess('gnome-keyring-daemon', ['--foreground', '--unlock', '--components=secrets'], {
      stdio: ['pipe', 'ignore', 'ignore'],
      env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: busAddress, XDG_DATA_HOME: path.join(work, 'data') },
    });
    keyring.stdin.end('test-keyring-password');
    await waitFor('the Secret Service', async () => {
      const owner = spawnSync('dbus-send', ['--bus=' + busAddress, '--print-reply', '--dest=org.freedesktop.DBus',
        '/org/freedesktop/DBus', 'org.freedesktop.DBus.NameHasOwner', 'string:org.freedesktop.secrets'], { encoding: 'utf8' });
      return /boolean true/.test(owner.stdout);
    });
    assert.deepEqual(await credentialRoundTrip(), [{ value: null }, { value: '令牌-123' }, { value: null }, { value: null }]);
  });

  // The driver cannot synthesise clicks here, so the page's own controls are
  // used from a script, the way React sees a person typing.
  const act = (steps) => inPage(`const done = arguments[0];
    const byText = (text) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === text);
    const type = (selector, value) => {
      const field = document.querySelector(selector);
      Object.getOwnPropertyDescriptor(Object.getPrototypeOf(field), 'value').set.call(field, value);
      field.dispatchEvent(new Event('input', { bubbles: true }));
    };
    try { ${steps}; done('ok'); } catch (error) { done(String(error)); }`);

  check('the real sign-in page registers through the relay and keeps the token in the keyring', async () => {
    await webdriver('POST', `${session}/url`, { url: 'tovani://app/index.html' });
    await waitFor('the sign-in page', async () => (await act("if (!byText('注册新账户')) throw 'not yet'")) === 'ok');
    assert.equal(await act("byText('注册新账户').click()"), 'ok');
    await waitFor('the registration form', async () => (await act("if (!byText('注册并登录')) throw 'not yet'")) === 'ok');
    assert.equal(await act(`type("input[placeholder='你的创作者名称']", '窗口用户');
      type("input[type='email']", 'window@example.com');
      type("input[type='password']", 'password123')`), 'ok');
    assert.equal(await act("byText('注册并登录').click()"), 'ok');
    await waitFor('the studio', () => inPage("arguments[0](document.body.innerText.includes('超级管理员'))"));
    const stored = await inPage(`window.__TOVANI_HOST__.invoke('credential_get', { key: 'tovani-session' })
      .then((value) => arguments[0]({ value, inPageStorage: localStorage.getItem('tovani-session') }), (e) => arguments[0]({ error: e.message }));`);
    assert.match(stored.value ?? '', /^[0-9a-f]{64}$/, JSON.stringify(stored));
    assert.equal(stored.inPageStorage, null);
  });

  // The session token the sign-in check left in the keyring, for calls to the service from here.
  const sessionToken = async () => (await inPage(`window.__TOVANI_HOST__.invoke('credential_get', { key: 'tovani-session' })
    .then((value) => arguments[0]({ value }), (e) => arguments[0]({ error: e.message }));`)).value;

  check('a chat answer streams into the window piece by piece, and stop ends it at once', async () => {
    const token = await sessionToken();
    const models = await fetch(`${serverOrigin}/api/provider/models`, {
      method: 'PUT',
      headers: { 'content-type': 'application/json', authorization: `Bearer ${token}` },
      body: JSON.stringify({ apiKey: 'sk-window', chatModel: 'gpt-4o-mini', chatModels: ['gpt-4o-mini'],
        imageModel: '', imageModels: [], videoModel: '', videoModels: [] }),
    });
    assert.equal(models.status, 200, await models.text());
    const reply = '第一场 雨夜 旧邮局门口，林警官撑伞站在积水里。';
    await providerControl('reset');
    await providerControl('chat', { replies: [reply] });
    await providerControl('stream', { pieceChars: 3, pieceDelayMs: 20, holdBeforeLast: true });
    // Direct requests of this build go to its own cloud origin; here they are
    // sent on to this test's service, and counted to show the stream took
    // that road and not the relay.
    await inPage(`const [serviceOrigin, done] = arguments;
      const pageFetch = window.fetch.bind(window);
      window.directStreams = 0;
      window.fetch = (input, init) => {
        const url = new URL(input instanceof Request ? input.url : String(input));
        if (url.protocol.startsWith('http') && url.pathname.startsWith('/api/')) {
          if (url.pathname === '/api/ai/text/stream') window.directStreams += 1;
          return pageFetch(serviceOrigin + url.pathname + url.search, init);
        }
        return pageFetch(input, init);
      };
      done();`, serverOrigin);

    assert.equal(await act("byText('AI 对话').click()"), 'ok');
    await waitFor('the chat page', async () => (await act("if (!document.querySelector('.chat-composer textarea')) throw 'not yet'")) === 'ok');
    assert.equal(await act(`type('.chat-composer textarea', '写第一集的开场');`), 'ok');
    await waitFor('the send button', async () =>
      (await act("const send = document.querySelector('[aria-label=\"发送消息\"]'); if (!send || send.disabled) throw 'not yet'; send.click()")) === 'ok');

    const shown = () => inPage(`const texts = [...document.querySelectorAll('.chat-message.assistant:not(.thinking) .chat-text')];
      arguments[0](texts.at(-1)?.textContent)`);
    // Everything but the last piece, which the provider holds back.
    const held = reply.slice(0, reply.length - (reply.length % 3 || 3));
    await waitFor('the streamed part before the last piece', async () => (await shown()) === held);
    assert.equal(await inPage('arguments[0](window.directStreams)'), 1);

    assert.equal(await act("document.querySelector('[aria-label=\"停止生成\"]').click()"), 'ok');
    await waitFor('the send button back', async () =>
      (await act("if (!document.querySelector('[aria-label=\"发送消息\"]')) throw 'not yet'")) === 'ok', 2000);
    const requests = async () => (await (await fetch(`${providerOrigin}/__control/requests`)).json()).data
      .filter((request) => request.path === '/v1/chat/completions');
    // Closing the request reaches the service, which lets go of the provider.
    await waitFor('the provider call to be closed', async () => (await requests())[0]?.aborted === true);
    await providerControl('release');
    await sleep(300);
    assert.equal(await shown(), held, 'the partial answer stays and nothing more arrives');
    assert.equal(await inPage("arguments[0](document.body.innerText.includes('服务连接失败'))"), false);
    assert.equal((await requests()).length, 1, 'a stopped answer does not fall back to the plain request');
  });

  check('canvas: a comic-drama project opens on its canvas; a node added is undone by Ctrl+Z; a card follows a real pointer drag; the director desk opens and closes over it', () => canvasInWindow(inPage));

  check('director desk: a 1-second timeline exports to the canvas as exactly 30 H.264 frames at 1280 × 720', async () => {
    const token = await sessionToken();
    await exportInWindow({ inPage, waitFor, serverOrigin, token, folder: work });
  });

  check('director desk: a 2-second timeline plays in the window: the time runs and the character moves with it', () => playbackInWindow({ inPage, waitFor }));

  check('canvas media: a picture and a 2:1 panorama dropped in the window upload with progress, show their media, and the viewer draws', () => mediaInWindow({ inPage, webdriver, session, waitFor, serverOrigin }));

  check('closing the window ends the host with status 0', async () => {
    await webdriver('DELETE', `${session}/window`).catch(() => {});
    const status = await waitFor('the host to end', () => existsSync(statusFile) && readFileSync(statusFile, 'utf8'));
    assert.equal(status.trim(), '0');
  });

  let failed = 0;
  for (const { name, body } of checks) {
    try {
      await body();
      console.log(`ok - ${name}`);
    } catch (error) {
      failed += 1;
      console.log(`not ok - ${name}\n  ${String(error?.stack ?? error).replaceAll('\n', '\n  ')}`);
    }
  }
  await webdriver('DELETE', session).catch(() => {});
  if (failed) throw new Error(`${failed} of ${checks.length} window checks failed`);
}

// The canvas inside the real window: the page is driven by its own controls
// from scripts (the driver cannot click here) and the shortcut is a real key
// press through X, which the window must leave to the page.
async function canvasInWindow(inPage) {
  const act = (steps) => inPage(`const done = arguments[0];
    const byText = (text) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === text || b.getAttribute('aria-label') === text);
    try { ${steps}; done('ok'); } catch (error) { done(String(error)); }`);
  const until = (what, script) => waitFor(what, async () => (await act(`if (!(${script})) throw 'not yet'`)) === 'ok');
  const nodeCount = () => inPage("arguments[0](document.querySelectorAll('.canvas-node').length)");

  // Earlier checks leave the window on other pages; projects are made from the project space.
  assert.equal(await act("byText('项目空间').click()"), 'ok');
  await until('the project space', "byText('新建项目')");
  assert.equal(await act("byText('新建项目').click()"), 'ok');
  await until('the new-project dialog', "document.querySelector('input[placeholder=\"例如：深海第七区\"]')");
  assert.equal(await act(`const input = document.querySelector('input[placeholder="例如：深海第七区"]');
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, '窗口分镜');
    input.dispatchEvent(new Event('input', { bubbles: true }));
    byText('漫剧').click()`), 'ok');
  assert.equal(await act("byText('创建并进入工作台').click()"), 'ok');
  await until('the canvas', "document.body.innerText.includes('无限画布工作区') && !document.body.innerText.includes('正在恢复画布')");
  assert.equal(await nodeCount(), 3, 'a new project opens with the starter example');
  await until('the first save', "document.querySelector('.save-state.saved')");

  assert.equal(await act("byText('添加文本').click(); document.activeElement.blur()"), 'ok');
  assert.equal(await nodeCount(), 4);
  const window = spawnSync('xdotool', ['search', '--name', 'Tovani AI 漫剧工坊'], { encoding: 'utf8' }).stdout.trim().split('\n')[0];
  spawnSync('xdotool', ['windowfocus', '--sync', window]);
  spawnSync('xdotool', ['key', 'ctrl+z']);
  await waitFor('the undo', async () => (await nodeCount()) === 3);
  spawnSync('xdotool', ['key', 'ctrl+shift+z']);
  await waitFor('the redo', async () => (await nodeCount()) === 4);
  // The document reaches the service through the window's relay.
  await until('the save', "document.querySelector('.save-state.saved')");
  await dragInWindow(window, act, until);

  // The director desk opens over the canvas from a new director node, fills the node with its
  // starting scene and closes by its own button.
  assert.equal(await act("byText('添加导演台').click(); document.activeElement.blur()"), 'ok');
  assert.equal(await act("byText('打开导演台').click()"), 'ok');
  const inDesk = "document.querySelector('iframe.director-studio-frame')?.contentDocument";
  await until('the desk', `${inDesk}?.querySelector('button[aria-label="关闭"], button[title="关闭"]') || [...(${inDesk}?.querySelectorAll('button') ?? [])].some((b) => b.textContent.trim() === '关闭')`);
  await until('the scene in the node', "[...document.querySelectorAll('.director-body span')].some((span) => span.textContent === '1 个角色 · 1 个机位')");
  assert.equal(await act(`const desk = ${inDesk};
    [...desk.querySelectorAll('button')].find((b) => b.textContent.trim() === '关闭' || b.getAttribute('aria-label') === '关闭').click()`), 'ok');
  await until('the desk to close', "!document.querySelector('iframe.director-studio-frame')");
  await until('the scene saved', "document.querySelector('.save-state.saved')");
}

/**
 * A card dragged with the real pointer through X: it follows the pointer, and
 * meanwhile the world is painted with the page instead of on its own layer.
 */
async function dragInWindow(window, act, until) {
  const read = async (script) => JSON.parse(await act(`done(JSON.stringify(${script})); return`));
  // Where the window's pixels lie in the page: one move of the pointer tells.
  assert.equal(await act("window.addEventListener('pointermove', (event) => { window.__pointer = [event.clientX, event.clientY]; })"), 'ok');
  spawnSync('xdotool', ['mousemove', '--window', window, '--sync', '300', '300']);
  await until('the pointer', 'window.__pointer');
  const [seenX, seenY] = await read('window.__pointer');
  const toWindow = (x, y) => [String(Math.round(x - seenX + 300)), String(Math.round(y - seenY + 300))];
  const cardOf = "document.querySelector('.canvas-node.selected') ?? [...document.querySelectorAll('.canvas-node')].at(-1)";
  const [id, headX, headY, left] = await read(`(() => { const card = ${cardOf}; const head = card.querySelector('.node-head').getBoundingClientRect();
    return [card.dataset.nodeId, head.left + head.width / 2, head.top + head.height / 2, card.getBoundingClientRect().left]; })()`);
  const cardLeft = `document.querySelector('[data-node-id="${id}"]').getBoundingClientRect().left`;
  spawnSync('xdotool', ['mousemove', '--window', window, '--sync', ...toWindow(headX, headY)]);
  spawnSync('xdotool', ['mousedown', '1']);
  for (let step = 1; step <= 12; step += 1) spawnSync('xdotool', ['mousemove', '--window', window, '--sync', ...toWindow(headX + step * 15, headY + step * 4)]);
  await until('the card to follow the pointer', `${cardLeft} > ${left + 150} && document.querySelector('.canvas-world').classList.contains('nodes-moving')`);
  spawnSync('xdotool', ['mouseup', '1']);
  await until('the drag to end', "!document.querySelector('.canvas-world').classList.contains('nodes-moving')");
  const moved = (await read(cardLeft)) - left;
  // Snapping may pull the card a few pixels either way.
  assert.ok(Math.abs(moved - 180) < 12, `the card moved ${moved} px for a pointer move of 180 px`);
  await until('the moved card saved', "document.querySelector('.save-state.saved')");
}

function readTitle(file) {
  return readFileSync(file, 'utf8').match(/<title>([^<]*)<\/title>/)[1];
}

const hasEnded = (child) => child.exitCode !== null || child.signalCode !== null;

// Whether a process of the group is still running (zombies do not count:
// they hold no files open).
function groupIsRunning(group) {
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch {
      continue; // ended meanwhile
    }
    const [state, , processGroup] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (Number(processGroup) === group && state !== 'Z') return true;
  }
  return false;
}

function signalGroup(group, signal) {
  try {
    process.kill(-group, signal);
  } catch {
    // nothing left in it
  }
}

// Everything started here has ended before its folder goes; a process still
// writing there (a web process filling its shader cache) makes the removal fail.
async function stopEverything() {
  const stopped = started.filter((child) => !hasEnded(child)).map((child) =>
    new Promise((resolve) => {
      child.once('exit', resolve);
      child.kill();
    }));
  if (media) stopped.push(new Promise((resolve) => media.close(resolve)));
  if (driverProcess) {
    const group = driverProcess.pid;
    signalGroup(group, 'SIGTERM');
    stopped.push(waitFor('the host and its web processes to end', () => !groupIsRunning(group), 10000).catch(() => {
      signalGroup(group, 'SIGKILL');
      return waitFor('the host and its web processes to be killed', () => !groupIsRunning(group), 10000);
    }));
  }
  await Promise.all(stopped);
}

try {
  await main();
  console.log('window test passed');
} catch (error) {
  console.error(error);
  process.exitCode = 1;
} finally {
  await stopEverything();
  rmSync(work, { recursive: true, force: true });
}
