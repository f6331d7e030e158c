import { createDefaultProject } from '../project/defaultProject';
import { isDirectorProject, normalizeProject } from '../project/normalize';
import type { DirectorProject } from '../project/types';

export type ViewMode = 'director' | 'camera';
export type TransformMode = 'translate' | 'rotate' | 'scale';
export type InspectorMode = 'auto' | 'scene';

/** What the page saves for one scope: the project with its view and selection. */
export interface DirectorWorkspace {
  viewMode: ViewMode;
  selectedObjectId: string | null;
  selectedObjectIds: string[];
  selectedCrowdId: string | null;
  directorInspectorMode: InspectorMode;
  transformMode: TransformMode;
  viewportAspectRatio: string;
  viewportRuleOfThirdsEnabled: boolean;
  viewportPanelsCollapsed: boolean;
  project: DirectorProject;
}

export const WORKSPACE_KEY = 'tovani-3d-director';

/** Scope ids come from a page address or a node title; blanks mean no scope. */
export function scopeIdFrom(value: unknown): string | null {
  const trimmed = typeof value === 'string' ? value.trim() : '';
  return trimmed === '' ? null : trimmed;
}

export const workspaceKey = (scopeId: string | null): string =>
  scopeId === null ? WORKSPACE_KEY : `${WORKSPACE_KEY}:${scopeId}`;

export function defaultWorkspace(project: DirectorProject = createDefaultProject()): DirectorWorkspace {
  return {
    viewMode: 'director',
    selectedObjectId: null,
    selectedObjectIds: [],
    selectedCrowdId: null,
    directorInspectorMode: 'auto',
    transformMode: 'translate',
    viewportAspectRatio: 'auto',
    viewportRuleOfThirdsEnabled: false,
    viewportPanelsCollapsed: false,
    project,
  };
}

/** Reads a saved workspace leniently; anything unusable gives the default scene. */
export function readWorkspace(text: string | null): DirectorWorkspace {
  let value: unknown;
  try {
    value = text === null ? null : JSON.parse(text);
  } catch {
    return defaultWorkspace();
  }
  if (isDirectorProject(value)) return defaultWorkspace(normalizeProject(value));
  if (typeof value !== 'object' || value === null || !isDirectorProject((value as { project?: unknown }).project)) {
    return defaultWorkspace();
  }
  const saved = value as Record<string, unknown> & { project: DirectorProject };
  const stringField = (key: string): string | null => (typeof saved[key] === 'string' ? (saved[key] as string) : null);
  return {
    viewMode: saved.viewMode === 'camera' ? 'camera' : 'director',
    selectedObjectId: stringField('selectedObjectId'),
    selectedObjectIds: Array.isArray(saved.selectedObjectIds)
      ? saved.selectedObjectIds.filter((id): id is string => typeof id === 'string')
      : [],
    selectedCrowdId: stringField('selectedCrowdId'),
    directorInspectorMode: saved.directorInspectorMode === 'scene' ? 'scene' : 'auto',
    transformMode: saved.transformMode === 'rotate' || saved.transformMode === 'scale' ? saved.transformMode : 'translate',
    // Kept as stored: an unknown ratio simply shows no frame.
    viewportAspectRatio: stringField('viewportAspectRatio') ?? 'auto',
    viewportRuleOfThirdsEnabled: Boolean(saved.viewportRuleOfThirdsEnabled),
    viewportPanelsCollapsed: Boolean(saved.viewportPanelsCollapsed),
    project: normalizeProject(saved.project),
  };
}
