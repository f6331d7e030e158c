// The director desk's video export inside the real window. This is where the
// web view's own recorder gives empty files and where WebCodecs crashes the web
// process unless the media framework was started first, so a finished file of
// the right frames shows both are handled.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { deskDriver } from './deskDriver.mjs';

const FRAMES_PER_SECOND = 30;

/**
 * Expects the main page on a project's canvas with a director node (left there
 * by the canvas check); exports a 1-second timeline and probes the stored file.
 */
export async function exportInWindow({ inPage, waitFor, serverOrigin, token, folder }) {
  const { inDesk, until, type } = deskDriver(inPage, waitFor);
  const service = async (route) => {
    const response = await fetch(`${serverOrigin}/api${route}`, { headers: { authorization: `Bearer ${token}` } });
    assert.equal(response.status, 200, `${route}: ${response.status}`);
    return response.json();
  };

  // Uploads with progress go straight to the build's own service; in this test they are sent on to
  // the test's service, like the chat check does for streams.
  await inPage(`const [serviceOrigin, done] = arguments;
    if (!window.uploadsRedirected) {
      window.uploadsRedirected = true;
      const open = XMLHttpRequest.prototype.open;
      XMLHttpRequest.prototype.open = function (method, address, ...rest) {
        const url = new URL(address, location.href);
        if (url.protocol.startsWith('http') && url.pathname.startsWith('/api/')) address = serviceOrigin + url.pathname + url.search;
        return open.call(this, method, address, ...rest);
      };
    }
    done();`, serverOrigin);

  assert.equal(await inDesk("button('打开导演台').click()"), 'ok');
  await until('the desk', "desk !== document && button('添加机位')");
  // The new camera position becomes the active one, which the export films through.
  assert.equal(await inDesk("button('添加机位').click(); button('时间轴').click()"), 'ok');
  await until('the timeline panel', "desk.querySelector('input[aria-label=\"时间轴时长\"]')");
  assert.equal(await type('时间轴时长', '1'), 'ok');
  await until('the 1-second duration', "desk.querySelector('input[aria-label=\"时间轴时长\"]').value === '1.00'");
  await until('the export button', "button('导出视频到画布') && !button('导出视频到画布').disabled");
  assert.equal(await inDesk("button('导出视频到画布').click()"), 'ok');

  // The canvas may not draw the new node where the view stands, so the stored canvas is asked.
  const { data: projects } = await service('/projects');
  const project = projects.find((item) => item.name === '窗口分镜');
  assert.ok(project, 'the canvas check made the project');
  const video = await waitFor('the exported video on the canvas', async () => {
    const failure = await inPage(`const desk = document.querySelector('iframe.director-studio-frame')?.contentDocument;
      arguments[0](desk?.querySelector('.timeline-error')?.textContent ?? null)`);
    if (failure) assert.fail(`the export failed: ${failure}`);
    const canvas = await service(`/projects/${project.id}/canvas`);
    return canvas.nodes.find((node) => node.type === 'video' && node.title === '机位02');
  }, 90000);
  assert.deepEqual([video.metadata.ratio, video.metadata.durationMs], ['1280:720', 1000]);

  const file = path.join(folder, 'window-export.mp4');
  const download = await fetch(new URL(new URL(video.metadata.url, serverOrigin).pathname, serverOrigin));
  assert.equal(download.status, 200);
  writeFileSync(file, Buffer.from(await download.arrayBuffer()));
  const probed = JSON.parse(execFileSync('ffprobe', ['-v', 'error', '-count_frames', '-select_streams', 'v:0',
    '-show_entries', 'stream=codec_name,width,height,nb_read_frames', '-of', 'json', file], { encoding: 'utf8' })).streams[0];
  assert.deepEqual(probed, { codec_name: 'h264', width: 1280, height: 720, nb_read_frames: String(FRAMES_PER_SECOND) });
  // This web view makes frames of a WebGL canvas upside down: the lit floor must be at the bottom
  // of the picture and the dark sky at the top.
  const grey = execFileSync('ffmpeg', ['-v', 'error', '-i', file, '-frames:v', '1', '-vf', 'scale=64:36,format=gray', '-f', 'rawvideo', '-']);
  const rowsMean = (first, count) => grey.subarray(first * 64, (first + count) * 64).reduce((sum, value) => sum + value, 0) / (count * 64);
  const [sky, floor] = [rowsMean(0, 4), rowsMean(32, 4)];
  assert.ok(floor > sky + 5, `the picture is upside down (top rows ${sky.toFixed(1)}, bottom rows ${floor.toFixed(1)})`);

  assert.equal(await inDesk("button('关闭').click()"), 'ok');
  await until('the desk to close', "desk === document");
}
