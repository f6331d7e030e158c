// @vitest-environment jsdom
import { PerspectiveCamera } from 'three';
import { TransformControls } from 'three/addons/controls/TransformControls.js';
import { expect, test, vi } from 'vitest';
import { readCanvasBoxOncePerDrag } from './dragPointer';

test('the gizmo reads the canvas box on hover and press, then keeps it for the whole drag', () => {
  const canvas = document.createElement('div');
  const box = vi.fn(() => ({ left: 100, top: 50, width: 200, height: 100 }) as DOMRect);
  canvas.getBoundingClientRect = box;
  const controls = new TransformControls(new PerspectiveCamera(), canvas);
  readCanvasBoxOncePerDrag(controls, canvas);
  const read = (x: number, y: number) =>
    (controls as unknown as { _getPointer(event: Partial<PointerEvent>): { x: number; y: number } })._getPointer({ clientX: x, clientY: y, button: 0 });

  expect(read(200, 100)).toMatchObject({ x: 0, y: 0 });
  expect(read(300, 50)).toMatchObject({ x: 1, y: 1 });
  expect(box).toHaveBeenCalledTimes(2);

  controls.dragging = true;
  box.mockReturnValue({ left: 0, top: 0, width: 100, height: 100 } as DOMRect);
  for (let move = 0; move < 5; move += 1) expect(read(100, 150)).toMatchObject({ x: -1, y: -1 });
  expect(box).toHaveBeenCalledTimes(2);

  controls.dragging = false;
  expect(read(100, 0)).toMatchObject({ x: 1, y: 1 });
  controls.dispose();
});
