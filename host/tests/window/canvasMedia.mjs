// Media on the canvas inside the real window: files dropped on the stage go
// up with visible progress (the window's relay could not show any), a 2:1
// picture becomes a panorama when the user says so, and the panorama viewer
// really draws in WebKitGTK's WebGL.
import assert from 'node:assert/strict';
import http from 'node:http';
import { PNG } from 'pngjs';

// Slow enough that an upload of a few megabytes shows several readings, quick enough for a test.
const BYTES_PER_TICK = 64 * 1024;
const TICK_MS = 15;

/**
 * Passes requests on to the service, reading upload bodies slowly, so that the
 * page's progress has something to show. Only the path after `/slow` is kept.
 */
function startSlowLane(serviceOrigin) {
  const lane = http.createServer((request, response) => {
    const onward = http.request(new URL(request.url.replace(/^\/slow/, ''), serviceOrigin), {
      method: request.method,
      headers: { ...request.headers, host: new URL(serviceOrigin).host },
    }, (answer) => {
      response.writeHead(answer.statusCode, answer.headers);
      answer.pipe(response);
    });
    onward.on('error', () => response.destroy());
    request.on('data', (chunk) => {
      request.pause();
      let at = 0;
      const next = () => {
        onward.write(chunk.subarray(at, at + BYTES_PER_TICK));
        at += BYTES_PER_TICK;
        if (at < chunk.length) setTimeout(next, TICK_MS);
        else setTimeout(() => request.resume(), TICK_MS);
      };
      next();
    });
    request.on('end', () => onward.end());
  });
  return new Promise((resolve) => lane.listen(0, '127.0.0.1', () => resolve(lane)));
}

/** How much the pixels of a window screenshot vary inside a box: 0 for a flat fill. */
function spreadInside(screenshotBase64, box) {
  const png = PNG.sync.read(Buffer.from(screenshotBase64, 'base64'));
  const scale = png.width / box.windowWidth;
  const values = [];
  for (let y = Math.ceil(box.top * scale); y < Math.floor((box.top + box.height) * scale); y += 3) {
    for (let x = Math.ceil(box.left * scale); x < Math.floor((box.left + box.width) * scale); x += 3) {
      const at = (y * png.width + x) * 4;
      values.push(png.data[at] + png.data[at + 1] + png.data[at + 2]);
    }
  }
  const mean = values.reduce((sum, value) => sum + value, 0) / values.length;
  return Math.sqrt(values.reduce((sum, value) => sum + (value - mean) ** 2, 0) / values.length);
}

/**
 * Expects the main page on a project's canvas (left there by the canvas check). Drops a picture
 * and a 2:1 panorama, answers the panorama question with yes and waits for both nodes' media.
 */
export async function mediaInWindow({ inPage, webdriver, session, waitFor, serverOrigin }) {
  const lane = await startSlowLane(serverOrigin);
  const laneOrigin = `http://127.0.0.1:${lane.address().port}`;
  try {
    const act = (steps, ...args) => inPage(`const done = arguments[arguments.length - 1];
      try { ${steps}; done('ok'); } catch (error) { done(String(error)); }`, ...args);
    const until = (what, script, timeoutMs) => waitFor(what, async () => (await act(`if (!(${script})) throw 'not yet'`)) === 'ok', timeoutMs);

    // Uploads with progress and media files come straight from the build's own service; here
    // uploads take the slow lane to the test's service and media come from that service, and
    // every progress reading shown on the canvas is kept.
    assert.equal(await act(`const [laneOrigin, serviceOrigin] = arguments;
      const fromService = (address) => {
        const url = new URL(address, location.href);
        return url.protocol.startsWith('http') && url.pathname.startsWith('/media/') ? serviceOrigin + url.pathname + url.search : address;
      };
      const setAttribute = Element.prototype.setAttribute;
      Element.prototype.setAttribute = function (name, value) {
        return setAttribute.call(this, name, name === 'src' ? fromService(String(value)) : value);
      };
      const source = Object.getOwnPropertyDescriptor(HTMLImageElement.prototype, 'src');
      Object.defineProperty(HTMLImageElement.prototype, 'src', { ...source, set(value) { source.set.call(this, fromService(String(value))); } });
      const pageFetch = window.fetch;
      window.fetch = (input, init) => pageFetch(typeof input === 'string' ? fromService(input) : input, init);
      const open = XMLHttpRequest.prototype.open;
      XMLHttpRequest.prototype.open = function (method, address, ...rest) {
        const url = new URL(address, location.href);
        if (url.protocol.startsWith('http') && url.pathname === '/api/assets') address = laneOrigin + '/slow' + url.pathname + url.search;
        return open.call(this, method, address, ...rest);
      };
      window.uploadReadings = [];
      new MutationObserver(() => {
        for (const bar of document.querySelectorAll('.upload-card[role="progressbar"]')) {
          const reading = bar.getAttribute('aria-label') + ' ' + bar.getAttribute('aria-valuenow');
          if (window.uploadReadings.at(-1) !== reading) window.uploadReadings.push(reading);
        }
      }).observe(document.body, { subtree: true, childList: true, attributes: true, attributeFilter: ['aria-valuenow'] })`, laneOrigin, serverOrigin), 'ok');

    // Pictures made in the page: noise does not compress, so the panorama's upload takes a while.
    assert.equal(await act(`const done = arguments[0];
      const picture = (name, width, height) => {
        const canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        const context = canvas.getContext('2d');
        const pixels = context.createImageData(width, height);
        for (let at = 0; at < pixels.data.length; at += 4) {
          pixels.data[at] = (at / 4) % width;
          pixels.data[at + 1] = Math.random() * 255;
          pixels.data[at + 2] = ((at / 4 / width) * 255) / height;
          pixels.data[at + 3] = 255;
        }
        context.putImageData(pixels, 0, 0);
        return new Promise((resolve) => canvas.toBlob((blob) => resolve(new File([blob], name, { type: 'image/png' })), 'image/png'));
      };
      Promise.all([picture('窗口街景.png', 640, 480), picture('窗口全景.png', 2048, 1024)]).then((files) => {
        const transfer = new DataTransfer();
        for (const file of files) transfer.items.add(file);
        const stage = document.querySelector('.canvas-stage');
        const box = stage.getBoundingClientRect();
        const init = { dataTransfer: transfer, clientX: box.left + box.width / 2, clientY: box.top + box.height / 2, bubbles: true, cancelable: true };
        stage.dispatchEvent(new DragEvent('dragover', init));
        stage.dispatchEvent(new DragEvent('drop', init));
        done('ok');
      }, (error) => done(String(error)));`), 'ok');

    // The 2:1 question is the page's own confirm dialog, answered the way a user answers it.
    const question = await waitFor('the panorama question', () => webdriver('GET', `${session}/alert/text`), 60000);
    assert.equal(question, '检测到 窗口全景.png 是 2:1 图片，是否作为全景环境导入？');
    await webdriver('POST', `${session}/alert/accept`, {});

    const node = (kind, title) => `[...document.querySelectorAll('.canvas-node.kind-${kind}')].find((card) => card.querySelector('.node-title')?.textContent === '${title}')`;
    await until('both new nodes', `${node('image', '窗口街景.png')} && ${node('panorama', '窗口全景.png')}`, 60000);
    const readings = await inPage('arguments[0](window.uploadReadings)');
    const percents = (name) => readings.filter((reading) => reading.startsWith(`正在上传 ${name} `)).map((reading) => Number(reading.split(' ').at(-1)));
    const panorama = percents('窗口全景.png');
    assert.ok(panorama.some((percent) => percent > 0 && percent < 100), `the panorama's upload showed no progress between 0 and 100: ${readings.join(', ')}`);
    assert.deepEqual(panorama, [...panorama].sort((a, b) => a - b), 'progress never goes back');
    assert.ok(percents('窗口街景.png').length > 0, 'the picture upload showed its progress too');

    const pictureShown = `(() => { const image = ${node('image', '窗口街景.png')}.querySelector('img'); return image.complete && image.naturalWidth === 640; })()`;
    await until('the picture in its node', pictureShown, 30000).catch(async (error) => {
      const seen = await inPage(`const image = ${node('image', '窗口街景.png')}.querySelector('img');
        arguments[0]({ src: image?.src, complete: image?.complete, width: image?.naturalWidth })`);
      throw new Error(`${error.message}: ${JSON.stringify(seen)}`);
    });
    await until('the panorama viewer drawing', `${node('panorama', '窗口全景.png')}.querySelector('.panorama-viewer[data-status="ready"] canvas')`, 30000);

    // What the window shows of the viewer is the drawn noise, not an empty surface.
    const box = await inPage(`const box = ${node('panorama', '窗口全景.png')}.querySelector('.panorama-viewer').getBoundingClientRect();
      arguments[0]({ left: box.left + 4, top: box.top + 4, width: box.width - 8, height: box.height - 40, windowWidth: innerWidth })`);
    assert.ok(box.width > 20 && box.height > 20, `the viewer is visible: ${JSON.stringify(box)}`);
    const spread = await waitFor('a drawn viewer', async () => {
      const value = spreadInside(await webdriver('GET', `${session}/screenshot`), box);
      return value > 8 && value;
    }, 20000);
    assert.ok(spread > 8, `viewer pixels spread ${spread}`);
  } finally {
    await new Promise((resolve) => lane.close(resolve));
  }
}
