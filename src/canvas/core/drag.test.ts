import { describe, expect, test } from 'vitest';
import { dragFrame, movingSet, settleDrop, snapOffsets } from './drag';
import { resizeRect, type Corner } from './resize';
import { byId, content, node } from './test/fixtures';

describe('snapping', () => {
  const anchor = node('anchor', 0, 0); // right edge at 340, centre 170
  const placed = (x: number, y = 500) => ({ position: { x, y }, width: 340, height: 240 });

  test.each([
    ['left edge 6.9 from the right edge snaps flush', 346.9, -6.9, 340],
    ['left edge 7 away does not snap', 347, 0, undefined],
    ['a centre near an edge snaps by the centre', -165, -5, 0],
    ['right edge near the left edge does not snap', -344, 0, undefined],
  ])('%s', (_, x, dx, guide) => {
    const snap = snapOffsets(placed(x), [anchor]);
    expect(snap.dx).toBeCloseTo(dx);
    expect(snap.guides.x).toBe(guide);
  });

  test('the first node in list order wins and both axes snap independently', () => {
    const snap = snapOffsets({ position: { x: 343, y: 2 }, width: 100, height: 100 }, [node('first', 0, 0), node('second', 345, 0)]);
    expect(snap).toEqual({ dx: -3, dy: -2, guides: { x: 340, y: 0 } });
  });
});

describe('dragging', () => {
  const group = node('g', 0, 0, { type: 'group', width: 760, height: 480 });
  const member = node('m', 100, 100, { metadata: { groupId: 'g' } });
  const loose = node('loose', 2000, 2000, { width: 300 });

  test('pressing a group moves its members; pressing another node moves a selected group’s frame alone', () => {
    const nodes = [group, member, loose];
    expect(movingSet(nodes, new Set(['g']), 'g').map((m) => m.id)).toEqual(['g', 'm']);
    expect(movingSet(nodes, new Set(['g', 'loose']), 'loose').map((m) => m.id)).toEqual(['g', 'loose']);
  });

  test('a node dropped with its centre near a group’s left edge is pulled 24 units inside and joins it', () => {
    const doc = content([group, member, loose]);
    // Lands at (-140, 100): its centre lies 10 units inside the group, its left edge outside.
    const frame = dragFrame(doc, [{ id: 'loose', start: loose.position }], [group, member], { x: -2140, y: -1900 }, false);
    expect(frame.dropGroupId).toBe('g');
    const settled = settleDrop(frame.content, new Set(['loose']));
    expect(byId(settled, 'loose').position).toEqual({ x: 24, y: 100 });
    expect(byId(settled, 'loose').metadata.groupId).toBe('g');
  });

  test('a node dragged out of every group leaves it; a dragged group keeps every membership', () => {
    const doc = content([group, member, loose]);
    const out = settleDrop(dragFrame(doc, [{ id: 'm', start: member.position }], [group, loose], { x: 3000, y: 0 }, false).content, new Set(['m']));
    expect(byId(out, 'm').metadata.groupId).toBeUndefined();
    const moving = movingSet(doc.nodes, new Set(['g']), 'g');
    const frame = dragFrame(doc, moving, [loose], { x: 50, y: 50 }, false);
    expect(frame.dropGroupId).toBeUndefined();
    const moved = settleDrop(frame.content, new Set(['g', 'm']));
    expect(byId(moved, 'm')).toMatchObject({ position: { x: 150, y: 150 }, metadata: { groupId: 'g' } });
  });

  test('nodes wider than the group align with its inner left edge', () => {
    const wide = node('wide', 0, 300, { width: 900 });
    const settled = settleDrop(content([group, wide]), new Set(['wide']));
    expect(byId(settled, 'wide').position.x).toBe(24);
  });
});

describe('resizing', () => {
  const start = { x: 100, y: 100, width: 340, height: 240 };
  test.each<[string, Corner, { x: number; y: number }, boolean, object]>([
    ['bottom-right keeps the aspect ratio', 'bottom-right', { x: 170, y: 10 }, true, { x: 100, y: 100, width: 510, height: 360 }],
    ['free resize follows the pointer on both axes', 'bottom-right', { x: 170, y: 10 }, false, { width: 510, height: 250 }],
    ['top-left keeps the bottom-right corner', 'top-left', { x: 40, y: 30 }, false, { x: 140, y: 130, width: 300, height: 210 }],
    ['never below 190 × 120', 'bottom-right', { x: -1000, y: -1000 }, false, { width: 190, height: 120 }],
    ['the taller axis leads when it moved more', 'bottom-left', { x: 0, y: 60 }, true, { x: 15, width: 425, height: 300 }],
  ])('%s', (_, corner, delta, keep, expected) => {
    expect(resizeRect(start, corner, delta, keep)).toMatchObject(expected);
  });
});
