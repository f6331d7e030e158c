import { describe, expect, it } from 'vitest';
import { addCrowdCharacters } from '../../core/objects/crowd';
import { sceneAfter } from '../../core/objects/testScene';
import type { Keyframe } from '../../core/project/types';
import { curveLayout, handleFromPointer, handlePoint } from './curveGeometry';
import { timelineItems } from './timelineItems';
import { rulerTicks, zoomAt } from './timelineScale';

const majors = (duration: number) => rulerTicks(duration).filter((tick) => tick.size === 'major').map((tick) => tick.label);

describe('the ruler', () => {
  it.each([
    [10, ['0s', '1s', '2s', '3s', '4s', '5s', '6s', '7s', '8s', '9s', '10s']],
    [25, ['0s', '2s', '4s', '6s', '8s', '10s', '12s', '14s', '16s', '18s', '20s', '22s', '24s', '25s']],
    [2.5, ['0s', '1s', '2s', '2.5s']],
    [120, ['0s', '10s', '20s', '30s', '40s', '50s', '60s', '70s', '80s', '90s', '100s', '110s', '120s']],
  ])('labels a %s s timeline %j', (duration, labels) => {
    expect(majors(duration)).toEqual(labels);
  });

  it('marks every tenth and half step between labels', () => {
    const ticks = rulerTicks(1);
    expect(ticks.map((tick) => tick.size)).toEqual(['major', ...Array(4).fill('tenth'), 'half', ...Array(4).fill('tenth'), 'major']);
  });
});

describe('wheel zoom', () => {
  it('keeps the time under the pointer in place and stops at eight times', () => {
    const zoomed = zoomAt(1, -400, 300, 0, 600)!;
    expect(zoomed.zoom).toBeCloseTo(Math.exp(0.6), 9);
    expect((zoomed.scrollLeft + 300) / (600 * zoomed.zoom)).toBeCloseTo(0.5, 9);
    expect(zoomAt(7.9, -1000, 0, 0, 600)!.zoom).toBe(8);
    expect(zoomAt(8, -1000, 0, 0, 600)).toBeNull();
  });
});

describe('listed items', () => {
  it('lists lone objects, then crowds by label, then camera positions, with their properties', () => {
    const state = sceneAfter(addCrowdCharacters('mannequin', { rows: 1, columns: 2, spacing: 2 }));
    const items = timelineItems(state.project);
    expect(items.map((item) => [item.kind, item.name, item.properties.map((property) => property.label).join(' ')])).toEqual([
      ['character', '角色01', '位置 旋转 缩放 姿势'],
      ['crowd', '群众（1x2）', '位置 旋转 缩放 姿势'],
      ['camera', '机位01', '位置 机位旋转 FOV'],
    ]);
  });
});

describe('the speed curve editor', () => {
  const keyframes: Keyframe[] = [
    { time: 0, value: 0, easing: { outgoing: [0.42, 0] } },
    { time: 2, value: 1, easing: { incoming: [0, 0] } },
    { time: 4, value: 2 },
  ];

  it('lays keyframes out as equal steps and places handles within their segments', () => {
    const layout = curveLayout(keyframes, 4, 400);
    expect(layout.points).toEqual([
      [0, 80],
      [200, 46],
      [400, 12],
    ]);
    expect(handlePoint(layout.points, 0, 'outgoing', keyframes[0].easing)).toEqual([84, 80]);
    expect(handlePoint(layout.points, 1, 'incoming', keyframes[1].easing)).toEqual([200, 46]);
  });

  it('grows the range for a handle that overshoots, up to its limit', () => {
    const overshoot: Keyframe[] = [{ time: 0, value: 0, easing: { outgoing: [0.2, 5] } }, { time: 1, value: 1 }];
    expect(curveLayout(overshoot, 1, 100)).toMatchObject({ min: 0, span: 1.5 });
  });

  it.each([
    ['outgoing', 0, { x: 84, y: 80 }, [0.42, 0]],
    ['outgoing', 0, { x: 900, y: 0 }, [1, 2]],
    ['incoming', 1, { x: 100, y: 80 }, [-0.5, -1]],
  ] as const)('turns a pointer on the %s handle of keyframe %s at %j into %j', (side, i, pointer, handle) => {
    const layout = curveLayout(keyframes, 4, 400);
    expect(handleFromPointer(keyframes, i, side, { ...pointer, width: 400 }, 4, layout)).toEqual(handle);
  });
});
