// The whole desk page (panels, scene tree, inspector, 3D view) with a 12 × 12 crowd: a member is
// clicked, which selects its crowd, and the gizmo at the crowd's pivot is dragged. Measures the
// JavaScript run for each pointer move, from the first listener to the end of the microtasks it
// queued (the store update, the view sync and the panels' re-render), without the draws, which
// run once per display frame.
import '../../../director/src/panels/install';
import '../../../director/src/director.css';
import { createElement } from 'react';
import { createRoot } from 'react-dom/client';
import { Vector3 } from 'three';
import { startDesk } from '../../../director/src/bridge/startDesk';
import { DirectorApp } from '../../../director/src/DirectorApp';
import { TRACKED } from '../../../director/src/core/editor/editor';
import { addCrowdCharacters } from '../../../director/src/core/objects/crowd';

const desk = startDesk();
createRoot(document.getElementById('root')!).render(createElement(DirectorApp, { desk }));

const nextFrame = () => new Promise<number>((resolve) => requestAnimationFrame(resolve));

function summary(samples: number[]) {
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { moves: samples.length, p50: at(0.5), p95: at(0.95), max: sorted[sorted.length - 1] };
}

/** Builds the scene, frames it and tells where to click a member and where the pivot shows. */
async function prepare() {
  while (!desk.view.current) await nextFrame();
  const view = desk.view.current;
  desk.editor.apply(addCrowdCharacters('mannequin', { rows: 12, columns: 12, spacing: 1.2 }), TRACKED);
  desk.editor.apply((state) => ({ ...state, selectedObjectId: null, selectedObjectIds: [], selectedCrowdId: null }), TRACKED);
  view.camera.position.set(0, 12, 26);
  view.controls.target.set(0, 0, 9);
  view.controls.update();
  view.requestRender();
  for (let i = 0; i < 3; i += 1) await nextFrame();
  const box = view.renderer.domElement.getBoundingClientRect();
  const toScreen = (x: number, y: number, z: number) => {
    const ndc = new Vector3(x, y, z).project(view.camera);
    return { x: box.left + ((ndc.x + 1) / 2) * box.width, y: box.top + ((1 - ndc.y) / 2) * box.height };
  };
  const members = desk.editor.getState().project.objects.filter((object) => object.crowdId);
  const front = members[members.length - 6].transform.position;
  return { member: toScreen(front[0], 1.1, front[2]), pivot: toScreen(0, 0, 9), members: members.length };
}

let samples: number[] = [];
let recording = false;
let start = 0;
window.addEventListener('pointermove', () => void (start = performance.now()), { capture: true });
window.addEventListener('pointermove', () => {
  if (recording) queueMicrotask(() => samples.push(performance.now() - start));
});

const bench = {
  prepare,
  selectedCrowd: () => desk.editor.getState().selectedCrowdId,
  record(on: boolean) {
    recording = on;
    if (on) samples = [];
  },
  result: () => ({ perMove: summary(samples), moved: desk.editor.getState().project.objects.find((o) => o.crowdId)!.transform.position }),
};

declare global {
  interface Window {
    sceneBench: typeof bench;
  }
}
window.sceneBench = bench;
