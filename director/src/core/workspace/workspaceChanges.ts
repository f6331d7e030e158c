import type { Change } from '../editor/editor';
import type { TransformMode, ViewMode } from './workspace';

// View and layout settings of the desk: saved with the workspace, never undone.

export const setViewMode =
  (viewMode: ViewMode): Change =>
  (state) => {
    const { project } = state;
    // Looking through a camera needs one: the first takes over when none is active.
    const activeCameraId =
      viewMode === 'camera' && !project.cameras.some((camera) => camera.id === project.activeCameraId)
        ? (project.cameras[0]?.id ?? null)
        : project.activeCameraId;
    return {
      ...state,
      viewMode,
      project: activeCameraId === project.activeCameraId ? project : { ...project, activeCameraId },
    };
  };

export const setTransformMode =
  (transformMode: TransformMode): Change =>
  (state) => ({ ...state, transformMode });

export const setAspectRatio =
  (viewportAspectRatio: string): Change =>
  (state) => ({ ...state, viewportAspectRatio });

export const toggleRuleOfThirds: Change = (state) => ({
  ...state,
  viewportRuleOfThirdsEnabled: !state.viewportRuleOfThirdsEnabled,
});

export const togglePanelsCollapsed: Change = (state) => ({
  ...state,
  viewportPanelsCollapsed: !state.viewportPanelsCollapsed,
});

/** Opens or closes the timeline panel (page state only). */
export const toggleTimeline: Change = (state) => ({ ...state, timelineOpen: !state.timelineOpen });
