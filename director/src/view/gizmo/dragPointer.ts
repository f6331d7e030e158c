import type { TransformControls } from 'three/addons/controls/TransformControls.js';

interface PointerReader {
  _getPointer?: (event: PointerEvent) => { x: number; y: number; button: number };
}

/**
 * Lets the gizmo read where the canvas sits once per press instead of on every pointer move.
 * Reading a box after the page changed (a panel's numbers, the name labels after a draw) makes
 * the browser lay out the whole page first, which cost more than the rest of a move. The canvas
 * does not move while a drag holds the pointer.
 */
export function readCanvasBoxOncePerDrag(controls: TransformControls, canvas: HTMLElement) {
  const reader = controls as unknown as PointerReader;
  // Another three.js might read the pointer another way; it then keeps its own reading.
  if (typeof reader._getPointer !== 'function') return;
  let box: DOMRect | null = null;
  reader._getPointer = (event) => {
    if (!box || !controls.dragging) box = canvas.getBoundingClientRect();
    return {
      x: ((event.clientX - box.left) / box.width) * 2 - 1,
      y: -((event.clientY - box.top) / box.height) * 2 + 1,
      button: event.button,
    };
  };
}
