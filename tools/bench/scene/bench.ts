// The whole desk page (panels, scene tree, inspector, 3D view) with a 12 × 12 crowd: a member is
// clicked, which selects its crowd, and the gizmo at the crowd's pivot is dragged. Measures the
// JavaScript run for each pointer move: the listeners, the store update, the view sync and the
// panels' re-render and effects, without the draws, which run once per display frame whatever the
// number of moves. The window ends with the move's microtasks: a wider one (up to the next task)
// also holds the browser's own style, paint and compositing of the page, which under software
// rendering takes seconds and is not JavaScript.
//
// The pointer events are made on the page, not sent through the browser's input pipeline: the
// browser delivers moves in step with display frames, and software rendering takes seconds for a
// frame of 150 figures, which made a bench of a hundred moves run for most of an hour.
import '../../../director/src/panels/install';
import '../../../director/src/director.css';
import { createElement } from 'react';
import { createRoot } from 'react-dom/client';
import { Vector3, type SkinnedMesh } from 'three';
import { startDesk } from '../../../director/src/bridge/startDesk';
import { DirectorApp } from '../../../director/src/DirectorApp';
import { TRACKED } from '../../../director/src/core/editor/editor';
import { addCrowdCharacters } from '../../../director/src/core/objects/crowd';
import { crowdPivot } from '../../../director/src/core/objects/crowdMath';
import type { SceneView } from '../../../director/src/view/SceneView';
import { nextFrame, waitFor } from '../mannequin/benchStage';

const desk = startDesk();
createRoot(document.getElementById('root')!).render(createElement(DirectorApp, { desk }));

/** Resolves in a task queued now, so after every task queued before it. */
const afterQueuedTasks = () =>
  new Promise<void>((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(null);
  });

/** Resolves after the microtasks queued so far, and those they queue, have run. */
const afterMicrotasks = async () => {
  for (let round = 0; round < 4; round += 1) await Promise.resolve();
};

function summary(samples: number[]) {
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { moves: samples.length, p50: at(0.5), p95: at(0.95), max: sorted[sorted.length - 1] };
}

let view: SceneView;
// Time spent drawing, which the view does once per display frame and is not part of a move.
let drawing = 0;
let drawnInAll = 0;

function watchDraws(target: SceneView) {
  const inner = target as unknown as { draw: () => boolean };
  const draw = inner.draw.bind(target);
  inner.draw = () => {
    const start = performance.now();
    try {
      return draw();
    } finally {
      const spent = performance.now() - start;
      drawing += spent;
      drawnInAll += spent;
    }
  };
}

/** Builds the scene, frames it, waits for the figures and tells where a member and the pivot show. */
async function prepare() {
  view = await waitFor('the 3D view', () => desk.view.current, 60);
  watchDraws(view);
  desk.editor.apply(addCrowdCharacters('mannequin', { rows: 12, columns: 12, spacing: 1.2 }), TRACKED);
  desk.editor.apply((state) => ({ ...state, selectedObjectId: null, selectedObjectIds: [], selectedCrowdId: null }), TRACKED);
  view.camera.position.set(0, 12, 20);
  view.controls.target.set(0, 0, 2.4);
  view.controls.update();
  view.requestRender();
  const members = desk.editor.getState().project.objects.filter((object) => object.crowdId);
  // Clicks find a figure only once the model is loaded and every member stands in its skinned copy.
  await waitFor(
    'loading the mannequin model for every member',
    () => {
      let skinned = 0;
      view.stage.traverse((node) => void ((node as SkinnedMesh).isSkinnedMesh && (skinned += 1)));
      return skinned >= members.length;
    },
    120,
  );
  view.camera.updateMatrixWorld();
  const box = view.renderer.domElement.getBoundingClientRect();
  const toScreen = (x: number, y: number, z: number) => {
    const ndc = new Vector3(x, y, z).project(view.camera);
    return { x: box.left + ((ndc.x + 1) / 2) * box.width, y: box.top + ((1 - ndc.y) / 2) * box.height };
  };
  const front = members[members.length - 6].transform.position;
  const pivot = crowdPivot(members).position;
  return { member: toScreen(front[0], 1.1, front[2]), pivot: toScreen(...pivot), members: members.length, startX: members[0].transform.position[0] };
}

function pointer(type: string, x: number, y: number, buttons: number) {
  const canvas = view.renderer.domElement;
  canvas.dispatchEvent(
    new PointerEvent(type, {
      bubbles: true,
      cancelable: true,
      composed: true,
      pointerId: 1,
      pointerType: 'mouse',
      isPrimary: true,
      button: type === 'pointermove' ? -1 : 0,
      buttons,
      clientX: x,
      clientY: y,
    }),
  );
}

/** Clicks a point of the view; returns the JavaScript time of the press and release and what got selected. */
async function click(at: { x: number; y: number }) {
  await afterQueuedTasks();
  drawing = 0;
  const start = performance.now();
  pointer('pointerdown', at.x, at.y, 1);
  pointer('pointerup', at.x, at.y, 0);
  // As for a move, the window ends with the microtasks that re-render the panels: up to the next
  // task it also held the browser drawing the page, seconds under software rendering.
  await afterMicrotasks();
  const ms = performance.now() - start - drawing;
  await afterQueuedTasks();
  return { ms, crowd: desk.editor.getState().selectedCrowdId };
}

/**
 * Times every edit the drag hands to the editor (once per drawn frame, and on release): the edit,
 * the store's subscribers and the panels' re-render in the microtasks it queued, without the draw
 * that runs between them.
 */
function timeEdits(samples: number[]): () => void {
  const editor = desk.editor;
  const apply = editor.apply;
  editor.apply = (change, flags) => {
    const start = performance.now();
    const drawnBefore = drawnInAll;
    apply(change, flags);
    void afterMicrotasks().then(() => samples.push(performance.now() - start - (drawnInAll - drawnBefore)));
  };
  return () => {
    editor.apply = apply;
  };
}

/** Presses on the gizmo at `from`, moves the pointer `moves` times and releases it. */
async function drag(from: { x: number; y: number }, moves: number) {
  // The gizmo is placed on the crowd when the view is drawn, as it has been before a user presses it.
  view.requestRender();
  await nextFrame();
  pointer('pointermove', from.x, from.y, 0);
  pointer('pointerdown', from.x, from.y, 1);
  // A press on the gizmo holds the orbit still for the drag.
  if (view.controls.enabled) throw new Error('the press at the crowd pivot did not grab the gizmo');
  const samples: number[] = [];
  const edits: number[] = [];
  const stopTiming = timeEdits(edits);
  for (let step = 1; step <= moves; step += 1) {
    await afterQueuedTasks();
    drawing = 0;
    const start = performance.now();
    pointer('pointermove', from.x + step * 2, from.y + Math.sin(step / 8) * 20, 1);
    // The listeners ran inside the dispatch; the store's subscribers and React's render and
    // effects of the update run in the microtasks it queued, which end before this continuation.
    await afterMicrotasks();
    samples.push(performance.now() - start - drawing);
    await afterQueuedTasks();
    // Now and then the page gets a display frame, as it would between real moves.
    if (step % 20 === 0) await nextFrame();
  }
  pointer('pointerup', from.x + moves * 2, from.y, 0);
  await afterQueuedTasks();
  stopTiming();
  return {
    perMove: summary(samples),
    perEdit: summary(edits),
    moved: desk.editor.getState().project.objects.find((object) => object.crowdId)!.transform.position,
  };
}

const bench = { prepare, click, drag };

declare global {
  interface Window {
    sceneBench: typeof bench;
  }
}
window.sceneBench = bench;
