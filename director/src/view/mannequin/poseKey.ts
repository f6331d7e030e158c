import { bodyTypeProfile } from '../../core/rig/bodyTypes';
import type { PoseControls } from '../../core/rig/controls';

// Control maps are immutable records, and the members of a crowd are handed the very same one:
// its text is made once, not once per member and frame.
const controlTexts = new WeakMap<PoseControls, string>();

/** Names what a skinned figure shows: figures with equal keys are posed identically. */
export function poseKey(bodyType: string | undefined, controls: PoseControls | undefined): string {
  const id = bodyTypeProfile(bodyType).id;
  if (!controls) return `${id}|{}`;
  let text = controlTexts.get(controls);
  if (text === undefined) {
    text = JSON.stringify(controls);
    controlTexts.set(controls, text);
  }
  return `${id}|${text}`;
}
