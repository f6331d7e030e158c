import type { DirectorState } from '../../core/editor/state';
import type { DirectorObject } from '../../core/project/types';
import type { PoseControls } from '../../core/rig/controls';
import { evaluatedControls } from '../../core/rig/poseEvaluation';

/** What the pose inspector edits: one character, or every member of a crowd at once. */
export type PoseTarget = { kind: 'character'; id: string } | { kind: 'crowd'; id: string };

export interface PoseView {
  /** The character whose pose is shown: the character itself, or the crowd's first member. */
  shown: DirectorObject | undefined;
  /** The preset marked active: the character's, or the crowd's last member's. */
  activePresetId: string | undefined;
  controls: PoseControls;
}

/** What the pose inspector shows for a target at the current time. */
export function poseView(state: DirectorState, target: PoseTarget): PoseView {
  const { objects } = state.project;
  if (target.kind === 'character') {
    const shown = objects.find((object) => object.id === target.id);
    return {
      shown,
      activePresetId: shown?.characterRig?.posePresetId,
      controls: shown?.characterRig ? evaluatedControls(state.project, shown, state.timelineTime) : {},
    };
  }
  const members = objects.filter((object) => object.crowdId === target.id);
  const first = members[0];
  return {
    shown: first,
    activePresetId: members.at(-1)?.characterRig?.posePresetId,
    controls: first?.characterRig ? evaluatedControls(state.project, first, state.timelineTime) : {},
  };
}
