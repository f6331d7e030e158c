import type { DirectorState } from '../editor/state';
import type { DirectorProject } from '../project/types';
import { snapTime } from './time';

/**
 * The state with an edited project. An edit keys on the 1/30 s grid while playback may have
 * stopped between grid points; when the edit wrote a keyframe, the time moves onto it, or the
 * scene would be shown a hair away from what was just set and seem to jump back.
 */
export function withEditedProject(state: DirectorState, project: DirectorProject): DirectorState {
  if (project.timeline === state.project.timeline) return { ...state, project };
  return { ...state, project, timelineTime: snapTime(state.timelineTime, project.timeline.durationSeconds) };
}
