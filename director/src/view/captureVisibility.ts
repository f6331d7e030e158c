import type { Object3D } from 'three';

const HIDDEN_FROM_CAPTURES = 'hiddenFromCaptures';

/** Marks a helper (gizmo, grid, camera marker, motion path) that screenshots and videos leave out. */
export function hideFromCaptures(object: Object3D) {
  object.userData[HIDDEN_FROM_CAPTURES] = true;
}

/** Runs `draw` with every capture-hidden node hidden, then shows them as they were. */
export function drawWithoutHelpers<T>(root: Object3D, draw: () => T): T {
  const hidden: Object3D[] = [];
  root.traverse((object) => {
    if (object.userData[HIDDEN_FROM_CAPTURES] && object.visible) hidden.push(object);
  });
  hidden.forEach((object) => (object.visible = false));
  try {
    return draw();
  } finally {
    hidden.forEach((object) => (object.visible = true));
  }
}
