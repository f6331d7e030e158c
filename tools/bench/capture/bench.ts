// The whole desk page with 20 characters: a 10-second export through the active camera position,
// and a 4096 × 2048 backdrop picture built from a 16:9 image, watching the page's long tasks.
// The runner drives it in steps (prepare, start, progress, result) so that it can report progress
// and put a time limit on each of them.
import '../../../director/src/panels/install';
import '../../../director/src/director.css';
import { createElement } from 'react';
import { createRoot } from 'react-dom/client';
import type { SkinnedMesh } from 'three';
import { startDesk } from '../../../director/src/bridge/startDesk';
import { DirectorApp } from '../../../director/src/DirectorApp';
import { TRACKED } from '../../../director/src/core/editor/editor';
import { addCrowdCharacters } from '../../../director/src/core/objects/crowd';
import type { TimelineTrack } from '../../../director/src/core/project/types';
import { exportProgress } from '../../../director/src/export/exportProgress';
import { evaluateProjectAt } from '../../../director/src/core/timeline/evaluate';
import { runExport } from '../../../director/src/export/runExport';
import { buildBackdrop } from '../../../director/src/view/environment/buildBackdrop';
import type { VideoPayload } from '../../../director/src/core/protocol/messages';
import { nextFrame, nextTask, waitFor } from '../mannequin/benchStage';

const desk = startDesk();
createRoot(document.getElementById('root')!).render(createElement(DirectorApp, { desk }));

let longTasks: number[] = [];
// WebKit has no long-task entries; there the backdrop figure is not taken.
if (PerformanceObserver.supportedEntryTypes.includes('longtask')) {
  new PerformanceObserver((list) => list.getEntries().forEach((entry) => longTasks.push(entry.duration))).observe({ type: 'longtask', buffered: false });
}

const base64 = (bytes: ArrayBuffer) => {
  let text = '';
  const view = new Uint8Array(bytes);
  for (let i = 0; i < view.length; i += 0x8000) text += String.fromCharCode(...view.subarray(i, i + 0x8000));
  return btoa(text);
};

/**
 * Twenty characters in place of the default one, with the crowd walking forward and the camera
 * position dollying in, so that every frame differs as it would in a real shot.
 */
async function prepare(seconds: number) {
  const view = await waitFor('the 3D view', () => desk.view.current, 60);
  desk.editor.apply((state) => ({ ...state, project: { ...state.project, objects: state.project.objects.filter((object) => object.kind !== 'character') } }), TRACKED);
  desk.editor.apply(addCrowdCharacters('mannequin', { rows: 4, columns: 5, spacing: 1.2 }), TRACKED);
  const project = desk.editor.getState().project;
  const crowdId = project.objects.find((object) => object.crowdId)!.crowdId!;
  const camera = project.cameras.find((item) => item.id === project.activeCameraId)!;
  const [x, y, z] = camera.transform.position;
  const tracks: TimelineTrack[] = [
    {
      targetType: 'crowd',
      targetId: crowdId,
      property: 'position',
      keyframes: [
        { time: 0, value: [0, 0, -2] },
        { time: seconds, value: [0, 0, 2] },
      ],
    },
    {
      targetType: 'camera',
      targetId: camera.id,
      property: 'position',
      keyframes: [
        { time: 0, value: [x - 2, y, z + 3] },
        { time: seconds, value: [x + 2, y, z - 1] },
      ],
    },
  ];
  desk.editor.apply((state) => ({ ...state, project: { ...state.project, timeline: { durationSeconds: seconds, tracks } } }), TRACKED);
  const characters = desk.editor.getState().project.objects.filter((object) => object.kind === 'character').length;
  await waitFor(
    'loading the mannequin model for every character',
    () => {
      let skinned = 0;
      view.stage.traverse((node) => void ((node as SkinnedMesh).isSkinnedMesh && (skinned += 1)));
      return skinned >= characters;
    },
    120,
  );
  await nextFrame();
  return { characters };
}

let running: Promise<void> | null = null;
let started = 0;
let finished = 0;
let video: VideoPayload | null = null;
let framesEncoded = 0;

/** Starts the export and returns at once; `progress` and `exportResult` follow it. */
function startExport() {
  desk.protocol.sendVideo = (payload) => void (video = payload);
  exportProgress.subscribe((progress) => (framesEncoded = Math.max(framesEncoded, progress.done)));
  started = performance.now();
  running = runExport(desk, (project, time) => evaluateProjectAt(project, time).project).finally(() => (finished = performance.now()));
}

const progress = () => ({ done: framesEncoded, total: exportProgress.getState().total, finished: finished > 0 });

async function exportResult() {
  await running;
  const error = exportProgress.getState().error;
  if (!video) throw new Error(error ?? 'the export sent no video');
  const sent = video as VideoPayload;
  return {
    durationSeconds: sent.durationSeconds,
    seconds: (finished - started) / 1000,
    framesEncoded,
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
  // The picture arrives decoded, as the import hands it over; decoding is not part of the build.
  const image = await createImageBitmap(file);
  await nextFrame();
  longTasks = [];
  const began = performance.now();
  const picture = await buildBackdrop(image);
  const seconds = (performance.now() - began) / 1000;
  // Long tasks are reported after they end: one more frame lets the last of them arrive.
  await nextFrame();
  await nextTask();
  const longest = Math.max(0, ...longTasks);
  const size = await createImageBitmap(picture);
  return { seconds, width: size.width, height: size.height, longestTaskMs: longest, longTasks: longTasks.length };
}

const bench = { prepare, startExport, progress, exportResult, backdrop };
declare global {
  interface Window {
    captureBench: typeof bench;
  }
}
window.captureBench = bench;
