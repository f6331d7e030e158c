// 150 posed characters on the desk's own figures layer: a full 12 × 12 crowd and six single
// characters, every one animated by a pose track. Measures the JavaScript time of each frame:
// pose evaluation and scene update (the figures layer syncing to the time, the world matrices
// of the whole scene and every skeleton's bone matrices), and, over fewer frames because
// software rendering makes each draw slow, whole frames including the draw call.
import { freshRuntime, type DirectorState } from '../../../director/src/core/editor/state';
import { addPresetCharacter } from '../../../director/src/core/objects/addCharacter';
import type { DirectorObject, TimelineTrack } from '../../../director/src/core/project/types';
import { findPosePreset } from '../../../director/src/core/rig/presets';
import { defaultWorkspace } from '../../../director/src/core/workspace/workspace';
import { FiguresLayer } from '../../../director/src/view/mannequin/figuresLayer';
import { benchStage, nextFrame, nextTask, summary } from './benchStage';

const CROWD_SIDE = 12;
const CROWD_SPACING = 1.2;
const SINGLE_BODY_TYPES = ['female', 'broad', 'muscular', 'teen', 'child'];

const presetPose = (id: string) => ({ ...findPosePreset(id)!.controls });

function crowdMember(row: number, column: number, index: number): DirectorObject {
  const offset = ((CROWD_SIDE - 1) * CROWD_SPACING) / 2;
  return {
    id: `char_preset_${100 + index}`,
    name: `角色${100 + index}`,
    kind: 'character',
    visible: true,
    locked: false,
    transform: { position: [column * CROWD_SPACING - offset, 0, row * CROWD_SPACING - offset + 4], rotation: [0, 0, 0], scale: [1, 1, 1] },
    bodyType: 'mannequin',
    color: '#4F8EF7',
    characterRig: { rigType: 'ue4-mannequin', posePresetId: 'stand', controls: {} },
    crowdId: 'crowd_1',
    crowdLabel: '群众（12x12）',
  };
}

/** The scene: six singles (the default one and five added from the toolbar) and the crowd behind them. */
function benchState(): DirectorState {
  let state: DirectorState = { ...defaultWorkspace(), ...freshRuntime() };
  for (const bodyType of SINGLE_BODY_TYPES) state = addPresetCharacter(bodyType)(state);
  const crowd = Array.from({ length: CROWD_SIDE * CROWD_SIDE }, (_, i) => crowdMember(Math.floor(i / CROWD_SIDE), i % CROWD_SIDE, i));
  const singles = state.project.objects.filter((object) => object.kind === 'character');
  const singlePresets = [['wave', 'think'], ['fight', 'kick'], ['throw', 'push'], ['bow', 'stand'], ['crouch', 'sit'], ['phone', 'reach']];
  const tracks: TimelineTrack[] = [
    {
      targetType: 'crowd',
      targetId: 'crowd_1',
      property: 'pose',
      keyframes: [
        { time: 0, value: presetPose('walk') },
        { time: 1, value: presetPose('run') },
        { time: 2, value: presetPose('walk') },
      ],
    },
    ...singles.map((single, i) => ({
      targetType: 'object' as const,
      targetId: single.id,
      property: 'pose' as const,
      keyframes: [
        { time: 0, value: presetPose(singlePresets[i][0]) },
        { time: 2, value: presetPose(singlePresets[i][1]) },
      ],
    })),
  ];
  return {
    ...state,
    project: { ...state.project, objects: [...state.project.objects, ...crowd], timeline: { durationSeconds: 10, tracks } },
  };
}

async function runBench(frames: { steps: number; drawn: number; orbit: number }) {
  const { template, modelLoadMs, renderer, scene, stage, camera, skinnedMeshes } = await benchStage();

  const layer = new FiguresLayer(stage, () => {}, template);
  let state = benchState();
  const setupStart = performance.now();
  layer.sync(state);
  await Promise.resolve();
  state = { ...state, timelineTime: 1e-6 };
  layer.sync(state);
  scene.updateMatrixWorld();
  const setupMs = performance.now() - setupStart;
  renderer.render(scene, camera);

  const skinned = skinnedMeshes();

  // Playback: every step moves the time on, so all 150 poses change. The draw would compute the
  // bone matrices, once per skeleton however many figures share it; here they are computed in the
  // measured update instead.
  let time = 0;
  const poseUpdate: number[] = [];
  for (let step = 0; step < frames.steps; step += 1) {
    await nextTask();
    const start = performance.now();
    time += 1 / 60;
    state = { ...state, timelineTime: time };
    layer.sync(state);
    scene.updateMatrixWorld();
    for (const skeleton of new Set(skinned.map((mesh) => mesh.skeleton))) skeleton.update();
    poseUpdate.push(performance.now() - start);
  }

  // The same playback drawn frame by frame.
  const animatedFrame: number[] = [];
  for (let frame = 0; frame < frames.drawn; frame += 1) {
    await nextFrame();
    const start = performance.now();
    time += 1 / 60;
    state = { ...state, timelineTime: time };
    layer.sync(state);
    scene.updateMatrixWorld();
    renderer.render(scene, camera);
    animatedFrame.push(performance.now() - start);
  }

  // Still poses, the view orbiting: nothing to re-pose, only drawing.
  const orbitFrame: number[] = [];
  for (let frame = 0; frame < frames.orbit; frame += 1) {
    await nextFrame();
    const start = performance.now();
    const angle = frame * 0.02;
    camera.position.set(Math.sin(angle) * 22, 9, Math.cos(angle) * 22 + 4);
    camera.lookAt(0, 0, 4);
    layer.sync(state);
    scene.updateMatrixWorld();
    renderer.render(scene, camera);
    orbitFrame.push(performance.now() - start);
  }

  return {
    characters: state.project.objects.filter((object) => object.kind === 'character').length,
    figures: skinned.length,
    modelLoadMs,
    setupMs,
    poseUpdate: summary(poseUpdate),
    animatedFrame: summary(animatedFrame),
    orbitFrame: summary(orbitFrame),
    drawCalls: renderer.info.render.calls,
    triangles: renderer.info.render.triangles,
  };
}

declare global {
  interface Window {
    runBench: typeof runBench;
  }
}
window.runBench = runBench;
