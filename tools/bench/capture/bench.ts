// The whole desk page with 20 characters: a 10-second export through the active camera position,
// and a 4096 × 2048 backdrop picture built from a 16:9 image, watching the page's long tasks.
import '../../../director/src/panels/install';
import '../../../director/src/director.css';
import { createElement } from 'react';
import { createRoot } from 'react-dom/client';
import { startDesk } from '../../../director/src/bridge/startDesk';
import { DirectorApp } from '../../../director/src/DirectorApp';
import { TRACKED } from '../../../director/src/core/editor/editor';
import { addCrowdCharacters } from '../../../director/src/core/objects/crowd';
import { exportProgress } from '../../../director/src/export/exportProgress';
import { evaluateProjectAt } from '../../../director/src/core/timeline/evaluate';
import { runExport } from '../../../director/src/export/runExport';
import { buildBackdrop } from '../../../director/src/view/environment/buildBackdrop';
import type { VideoPayload } from '../../../director/src/core/protocol/messages';

const desk = startDesk();
createRoot(document.getElementById('root')!).render(createElement(DirectorApp, { desk }));
const nextFrame = () => new Promise<number>((resolve) => requestAnimationFrame(resolve));

let longTasks: number[] = [];
new PerformanceObserver((list) => list.getEntries().forEach((entry) => longTasks.push(entry.duration))).observe({ type: 'longtask', buffered: false });

const base64 = (bytes: ArrayBuffer) => {
  let text = '';
  const view = new Uint8Array(bytes);
  for (let i = 0; i < view.length; i += 0x8000) text += String.fromCharCode(...view.subarray(i, i + 0x8000));
  return btoa(text);
};

async function exportTimeline() {
  while (!desk.view.current) await nextFrame();
  desk.editor.apply(addCrowdCharacters('mannequin', { rows: 4, columns: 5, spacing: 1.2 }), TRACKED);
  for (let i = 0; i < 30; i += 1) await nextFrame();
  let video: VideoPayload | null = null;
  desk.protocol.sendVideo = (payload) => void (video = payload);
  let frames = 0;
  const unsubscribe = exportProgress.subscribe((progress) => (frames = Math.max(frames, progress.done)));
  const started = performance.now();
  await runExport(desk, (project, time) => evaluateProjectAt(project, time).project);
  const seconds = (performance.now() - started) / 1000;
  unsubscribe();
  const state = desk.editor.getState();
  if (!video) throw new Error(exportProgress.getState().error ?? 'no video');
  const sent = video as VideoPayload;
  return {
    characters: state.project.objects.filter((object) => object.kind === 'character').length,
    durationSeconds: sent.durationSeconds,
    seconds,
    framesEncoded: frames,
    file: base64(await sent.blob.arrayBuffer()),
  };
}

async function backdrop() {
  const canvas = new OffscreenCanvas(4096, 2304);
  const context = canvas.getContext('2d')!;
  const gradient = context.createLinearGradient(0, 0, 4096, 2304);
  gradient.addColorStop(0, '#2050a0');
  gradient.addColorStop(1, '#f0a040');
  context.fillStyle = gradient;
  context.fillRect(0, 0, 4096, 2304);
  const file = await canvas.convertToBlob({ type: 'image/png' });
  await nextFrame();
  longTasks = [];
  const started = performance.now();
  const picture = await buildBackdrop(await createImageBitmap(file));
  const seconds = (performance.now() - started) / 1000;
  const size = await createImageBitmap(picture);
  await nextFrame();
  return { seconds, width: size.width, height: size.height, longestTaskMs: Math.max(0, ...longTasks) };
}

const bench = { exportTimeline, backdrop };
declare global {
  interface Window {
    captureBench: typeof bench;
  }
}
window.captureBench = bench;
