// A 20-second timeline on the desk's own layers: 40 characters animated by position, rotation and
// pose tracks and 3 camera positions moving, turning and zooming. Measures the JavaScript time of
// each time step (evaluating the project and updating the scene: figures, camera markers, world
// and bone matrices), then plays the timeline for 20 real seconds with drawing, as the panel does,
// and counts the steps that did not make it to the screen.
import { addCameraShot } from '../../../director/src/core/cameras/addCameraShot';
import { freshRuntime, type DirectorState } from '../../../director/src/core/editor/state';
import { newCharacter } from '../../../director/src/core/objects/addCharacter';
import type { DirectorObject, Keyframe, TimelineTrack } from '../../../director/src/core/project/types';
import { findPosePreset } from '../../../director/src/core/rig/presets';
import { evaluateState } from '../../../director/src/core/timeline/evaluate';
import { playbackStep, startPlayback } from '../../../director/src/core/timeline/playback';
import { defaultWorkspace } from '../../../director/src/core/workspace/workspace';
import { CameraMarkers } from '../../../director/src/view/cameras/cameraMarkers';
import { FiguresLayer } from '../../../director/src/view/mannequin/figuresLayer';
import { benchStage, nextFrame, nextTask, summary } from '../mannequin/benchStage';

const DURATION = 20;
const CHARACTERS = 40;
const KEY_EVERY = 2;
const POSES = ['stand', 'walk', 'run', 'wave', 'think', 'fight', 'bow', 'crouch'];

const pose = (i: number) => ({ ...findPosePreset(POSES[i % POSES.length])!.controls });
const keys = (value: (k: number) => unknown, easing = false): Keyframe[] =>
  Array.from({ length: DURATION / KEY_EVERY + 1 }, (_, k) => ({
    time: k * KEY_EVERY,
    value: value(k),
    ...(easing && k % 2 === 0 ? { easing: { outgoing: [0.42, 0] as [number, number], incoming: [0, 0] as [number, number] } } : {}),
  }));

function benchState(): DirectorState {
  let state: DirectorState = { ...defaultWorkspace(), ...freshRuntime() };
  state = addCameraShot()(addCameraShot()(state));
  const cast: DirectorObject[] = [];
  for (let i = 0; i < CHARACTERS; i += 1) cast.push(newCharacter([...state.project.objects, ...cast], 'mannequin', [0, 0, 0]));
  const tracks: TimelineTrack[] = cast.flatMap((member, i) => {
    const x = (i % 8) * 1.5 - 5;
    const z = Math.floor(i / 8) * 1.5;
    const object = { targetType: 'object' as const, targetId: member.id };
    return [
      { ...object, property: 'position' as const, keyframes: keys((k) => [x + (k % 2) * 0.8, 0, z - k * 0.1], true) },
      { ...object, property: 'rotation' as const, keyframes: keys((k) => [0, k * 0.7 + i * 0.1, 0]) },
      { ...object, property: 'pose' as const, keyframes: keys((k) => pose(i + k)) },
    ];
  });
  for (const camera of state.project.cameras) {
    const target = { targetType: 'camera' as const, targetId: camera.id };
    const [x, y, z] = camera.transform.position;
    tracks.push(
      { ...target, property: 'position', keyframes: keys((k) => [x + Math.sin(k) * 2, y, z - k * 0.2], true) },
      { ...target, property: 'rotation', keyframes: keys((k) => [camera.transform.rotation[0], camera.transform.rotation[1] + k * 0.05, 0]) },
      { ...target, property: 'fov', keyframes: keys((k) => 40 + (k % 3) * 10) },
    );
  }
  const objects = [...state.project.objects.filter((object) => object.kind !== 'character'), ...cast];
  return { ...state, project: { ...state.project, objects, timeline: { durationSeconds: DURATION, tracks } } };
}

async function runBench(options: { steps: number; playSeconds: number }) {
  const { template, renderer, scene, stage, camera, skinnedMeshes } = await benchStage();

  const figures = new FiguresLayer(stage, () => {}, template);
  const markers = new CameraMarkers(stage, () => {});
  let state = benchState();
  // What the desk's view does for every state: the project as it stands at the time, then the layers.
  const update = () => {
    const shown = { ...state, project: evaluateState(state).project };
    figures.sync(shown);
    markers.sync(shown);
    scene.updateMatrixWorld();
  };
  update();
  await Promise.resolve();
  const skinned = skinnedMeshes();

  const perStep: number[] = [];
  const evaluation: number[] = [];
  let time = 0;
  for (let step = 0; step < options.steps; step += 1) {
    await nextTask();
    const start = performance.now();
    time = (time + 1 / 60) % DURATION;
    state = { ...state, timelineTime: time };
    evaluateState(state);
    evaluation.push(performance.now() - start);
    update();
    // The draw updates each skeleton once per frame, however many figures share it.
    for (const skeleton of new Set(skinned.map((mesh) => mesh.skeleton))) skeleton.update();
    perStep.push(performance.now() - start);
  }

  // Real-time playback with drawing, stepped exactly as the timeline panel steps it.
  let { clock } = startPlayback(0, DURATION, performance.now());
  const playEnd = performance.now() + options.playSeconds * 1000;
  const frameScripts: number[] = [];
  let shown = 0;
  for (;;) {
    const now = await nextFrame();
    if (now >= playEnd) break;
    const start = performance.now();
    const next = playbackStep(clock, now, DURATION, true);
    if (!next) continue;
    clock = next.clock;
    state = { ...state, timelineTime: next.time };
    update();
    renderer.render(scene, camera);
    shown += 1;
    frameScripts.push(performance.now() - start);
  }

  return {
    characters: state.project.objects.filter((object) => object.kind === 'character').length,
    cameras: state.project.cameras.length,
    tracks: state.project.timeline.tracks.length,
    perStep: summary(perStep),
    evaluation: summary(evaluation),
    frameScript: summary(frameScripts),
    expectedFrames: Math.round(options.playSeconds * 60),
    shownFrames: shown,
  };
}

declare global {
  interface Window {
    timelineBench: typeof runBench;
  }
}
window.timelineBench = runBench;
