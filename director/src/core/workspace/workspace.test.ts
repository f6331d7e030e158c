import { describe, expect, test } from 'vitest';
import { mediaScopeName } from '../media/mediaStore';
import { createDefaultProject } from '../project/defaultProject';
import { defaultWorkspace, readWorkspace, scopeIdFrom, workspaceKey } from './workspace';

describe('scopes', () => {
  test.each<[unknown, string, string]>([
    ['tovani-分镜一', 'tovani-3d-director:tovani-分镜一', 'tovani-分镜一'],
    ['  tovani-a  ', 'tovani-3d-director:tovani-a', 'tovani-a'],
    ['   ', 'tovani-3d-director', 'default'],
    ['', 'tovani-3d-director', 'default'],
    [null, 'tovani-3d-director', 'default'],
    [42, 'tovani-3d-director', 'default'],
  ])('scope %j: workspace key %s, media scope %s', (raw, key, mediaScope) => {
    const scope = scopeIdFrom(raw);
    expect(workspaceKey(scope)).toBe(key);
    expect(mediaScopeName(scope)).toBe(mediaScope);
  });
});

describe('reading a saved workspace', () => {
  const project = createDefaultProject();

  test.each<[string, string | null]>([
    ['nothing saved', null],
    ['broken JSON', '{"viewMode":'],
    ['a list', '[]'],
    ['a workspace whose project is invalid', JSON.stringify({ viewMode: 'camera', project: { version: 2 } })],
    ['the canvas placeholder', JSON.stringify({ actors: [], cameras: [], showGrid: true })],
  ])('%s gives the default workspace', (_name, text) => {
    expect(readWorkspace(text)).toEqual(defaultWorkspace());
  });

  test('a bare valid project loads with default view and selection, normalised', () => {
    const bare = { ...project, cameras: [{ ...project.cameras[0], lastCaptureUrl: 'data:x' }] };
    const workspace = readWorkspace(JSON.stringify(bare));
    expect(workspace).toEqual(defaultWorkspace(project));
  });

  test('fields are read leniently', () => {
    const workspace = readWorkspace(
      JSON.stringify({
        viewMode: 'CAMERA',
        selectedObjectId: 7,
        selectedObjectIds: ['a', 3, null, 'b'],
        selectedCrowdId: 'crowd_1',
        directorInspectorMode: 'scene',
        transformMode: 'scale',
        viewportAspectRatio: '5:4',
        viewportRuleOfThirdsEnabled: 1,
        viewportPanelsCollapsed: 0,
        project: { ...project, scene: { backgroundColor: '#123456' } },
      }),
    );
    expect(workspace).toEqual({
      viewMode: 'director',
      selectedObjectId: null,
      selectedObjectIds: ['a', 'b'],
      selectedCrowdId: 'crowd_1',
      directorInspectorMode: 'scene',
      transformMode: 'scale',
      viewportAspectRatio: '5:4',
      viewportRuleOfThirdsEnabled: true,
      viewportPanelsCollapsed: false,
      project: { ...project, scene: { backgroundColor: '#123456', showGrid: true } },
    });
    expect(readWorkspace(JSON.stringify({ viewMode: 'camera', transformMode: 'spin', project })).transformMode).toBe('translate');
    expect(readWorkspace(JSON.stringify({ viewMode: 'camera', project })).viewMode).toBe('camera');
  });
});
