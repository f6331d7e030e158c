import { describe, expect, it } from 'vitest';
import { viewOfCamera } from '../cameras/cameraGeometry';
import { addCrowdCharacters } from '../objects/crowd';
import { objectById, sceneAfter } from '../objects/testScene';
import type { DirectorProject, Keyframe, TimelineTrack, TrackTarget } from '../project/types';
import { EASING_PRESETS, presetOfSegment } from './easingPresets';
import { evaluateProjectAt } from './evaluate';

const CHAR = 'char_default_a';
const track = (target: TrackTarget, keyframes: Keyframe[]): TimelineTrack => ({ ...target, keyframes });
const charTarget = (property: TrackTarget['property']): TrackTarget => ({ targetType: 'object', targetId: CHAR, property });
const withTracks = (project: DirectorProject, ...tracks: TimelineTrack[]): DirectorProject => ({
  ...project,
  timeline: { durationSeconds: 10, tracks },
});
const base = () => sceneAfter().project;

describe('easing presets between two keyframes', () => {
  // Independently computed values of each preset curve at a quarter, half and three quarters.
  const expected: Record<string, [number, number, number]> = {
    none: [0.25, 0.5, 0.75],
    'ease-in': [0.093, 0.315, 0.622],
    'quad-in': [0.062, 0.25, 0.562],
    'cubic-in': [0.016, 0.125, 0.422],
    'ease-out': [0.378, 0.685, 0.907],
    'quad-out': [0.438, 0.75, 0.937],
    'cubic-out': [0.578, 0.875, 0.984],
    ease: [0.409, 0.802, 0.96],
    'quad-in-out': [0.129, 0.515, 0.878],
    'cubic-in-out': [0.087, 0.517, 0.931],
    'back-out': [0.847, 1.068, 1.076],
  };

  it.each(EASING_PRESETS.map((preset) => [preset.label, preset] as const))('%s', (_label, preset) => {
    const project = withTracks(
      base(),
      track(charTarget('position'), [
        { time: 0, value: [0, 0, 0], easing: preset.outgoing ? { outgoing: preset.outgoing } : undefined },
        { time: 4, value: [100, 0, 0], easing: preset.incoming ? { incoming: preset.incoming } : undefined },
      ]),
    );
    const xs = [1, 2, 3].map((t) => evaluateProjectAt(project, t).objectById.get(CHAR)!.transform.position[0] / 100);
    expected[preset.id].forEach((value, i) => expect(xs[i]).toBeCloseTo(value, 2));
    expect(presetOfSegment(preset.outgoing, preset.incoming)?.id).toBe(preset.id);
  });
});

describe('evaluating a project', () => {
  it('turns rotations along the shorter arc and blends poses over the union of their controls', () => {
    const project = withTracks(
      base(),
      track(charTarget('rotation'), [
        { time: 0, value: [0, 0, 0] },
        { time: 2, value: [0, 3.5, 0] },
      ]),
      track(charTarget('pose'), [
        { time: 0, value: { elbow: 40 } },
        { time: 2, value: { knee: -20 } },
      ]),
    );
    const character = evaluateProjectAt(project, 1).objectById.get(CHAR)!;
    expect(character.transform.rotation[1]).toBeCloseTo(-(2 * Math.PI - 3.5) / 2, 6);
    expect(character.characterRig!.controls).toEqual({ elbow: 20, knee: -10 });
  });

  it('keeps the stored parts a track does not animate, and the project itself without tracks', () => {
    const stored = { ...base(), objects: base().objects.map((o) => (o.id === CHAR ? { ...o, transform: { ...o.transform, scale: [2, 2, 2] as [number, number, number] } } : o)) };
    const project = withTracks(stored, track(charTarget('position'), [{ time: 0, value: [1, 2, 3] }]));
    expect(evaluateProjectAt(project, 5).objectById.get(CHAR)!.transform).toEqual({ position: [1, 2, 3], rotation: [0, 0, 0], scale: [2, 2, 2] });
    const still = base();
    expect(evaluateProjectAt(still, 3).project).toBe(still);
  });

  it('moves a crowd as one body and poses every member from the crowd tracks', () => {
    const state = sceneAfter(addCrowdCharacters('mannequin', { rows: 1, columns: 2, spacing: 2 }));
    const crowdId = state.selectedCrowdId!;
    const members = state.project.objects.filter((o) => o.crowdId === crowdId);
    const crowd = (property: TrackTarget['property']): TrackTarget => ({ targetType: 'crowd', targetId: crowdId, property });
    const [px, , pz] = [0, 1, 2].map((i) => (members[0].transform.position[i] + members[1].transform.position[i]) / 2);
    const project = withTracks(
      state.project,
      track(crowd('position'), [
        { time: 0, value: [px, 0, pz] },
        { time: 2, value: [px + 10, 0, pz] },
      ]),
      track(crowd('pose'), [{ time: 0, value: { neck: 15 } }]),
    );
    const scene = evaluateProjectAt(project, 1);
    for (const member of members) {
      const shown = scene.objectById.get(member.id)!;
      expect(shown.transform.position[0]).toBeCloseTo(member.transform.position[0] + 5, 6);
      expect(shown.characterRig!.controls).toEqual({ neck: 15 });
    }
  });

  it('animates a camera position: field of view, and an aim that follows its animated target', () => {
    const project = base();
    const camera = { ...project.cameras[0], targetMode: 'object' as const, targetObjectId: CHAR };
    const animated = withTracks(
      { ...project, cameras: [camera] },
      track({ targetType: 'camera', targetId: 'cam_1', property: 'fov' }, [
        { time: 0, value: 30 },
        { time: 2, value: 70 },
      ]),
      track(charTarget('position'), [
        { time: 0, value: [0, 0, 0] },
        { time: 2, value: [4, 0, 0] },
      ]),
    );
    const scene = evaluateProjectAt(animated, 1);
    const shown = scene.cameraById.get('cam_1')!;
    expect(shown.fov).toBe(50);
    expect(shown.target[0]).toBeCloseTo(2, 6);
    expect(scene.views.get('cam_1')).toEqual(viewOfCamera(shown));
    expect(scene.views.get('cam_1')!.fov).toBe(50);
  });

  it('carries the aim point of a moving manual camera along and puts its marker where it is', () => {
    const project = base();
    const camera = project.cameras[0];
    const moved: [number, number, number] = [camera.transform.position[0] + 1, camera.transform.position[1], camera.transform.position[2]];
    const animated = withTracks(project, track({ targetType: 'camera', targetId: 'cam_1', property: 'position' }, [{ time: 0, value: moved }]));
    const scene = evaluateProjectAt(animated, 0);
    expect(scene.cameraById.get('cam_1')!.target[0]).toBeCloseTo(camera.target[0] + 1, 5);
    expect(scene.objectById.get('cam_object_1')!.transform.position).toEqual(moved);
  });

  it('shows a dragged keyframe at its new time, replacing one there, and reuses the last result', () => {
    const target = charTarget('position');
    const project = withTracks(
      base(),
      track(target, [
        { time: 0, value: [0, 0, 0] },
        { time: 1, value: [10, 0, 0] },
        { time: 2, value: [20, 0, 0] },
      ]),
    );
    const preview = { targets: [target], from: 1, to: 2 };
    const scene = evaluateProjectAt(project, 1, preview);
    expect(scene.objectById.get(CHAR)!.transform.position[0]).toBeCloseTo(5, 9);
    expect(evaluateProjectAt(project, 1, preview)).toBe(scene);
    expect(objectById({ ...sceneAfter(), project }, CHAR).transform.position).toEqual([0, 0, 0]);
  });
});
