import { describe, expect, test } from 'vitest';
import { TRACKED, TRANSIENT, type Change } from '../editor/editor';
import { memoryStorage, testEditor } from '../editor/testDoubles';
import { selectPanorama } from '../panorama/hostPanoramas';
import { createDefaultProject } from '../project/defaultProject';
import type { DirectorProject } from '../project/types';
import { workspaceKey } from '../workspace/workspace';
import { DIRECTOR_MESSAGES } from './messages';
import { createPageProtocol } from './pageProtocol';

const ORIGIN = 'tovani://app';

function connectedPage(options: Parameters<typeof testEditor>[0] = {}) {
  const page = testEditor(options);
  const sent: Array<{ type: string; payload?: any }> = [];
  const themes: string[] = [];
  const protocol = createPageProtocol({
    editor: page.editor,
    ownOrigin: ORIGIN,
    post: (message) => sent.push(structuredClone(message)),
    applyTheme: (theme) => themes.push(theme),
  });
  const receive = (type: string, payload?: unknown) => protocol.receive(ORIGIN, { type, payload });
  const projectMessages = () => sent.filter((message) => message.type === DIRECTOR_MESSAGES.projectChanged);
  return { ...page, protocol, sent, themes, receive, projectMessages };
}

const sky = (colour: string): Change => (state) => ({
  ...state,
  project: { ...state.project, scene: { ...state.project.scene, backgroundColor: colour } },
});

const canvasProject = (): DirectorProject => ({
  ...createDefaultProject(),
  scene: { ...createDefaultProject().scene, backgroundColor: '#102030' },
});

describe('opening state', () => {
  test('a new node (placeholder project) receives the page default scene at once', () => {
    const page = connectedPage({ scopeId: 'tovani-导演台' });
    page.receive(DIRECTOR_MESSAGES.session, { instanceId: 'tovani-导演台', theme: 'light', project: { actors: [], cameras: [], showGrid: true } });
    expect(page.themes).toEqual(['light']);
    const [message] = page.projectMessages();
    expect(page.projectMessages()).toHaveLength(1);
    expect(message.payload.project.objects.filter((o: any) => o.kind === 'character').map((o: any) => o.name)).toEqual(['角色01']);
    expect(message.payload.project.cameras.map((c: any) => c.name)).toEqual(['机位01']);
  });

  test("the canvas's project replaces the page's without being echoed; later changes are reported once each", () => {
    const page = connectedPage();
    page.receive(DIRECTOR_MESSAGES.session, { instanceId: ' tovani-a ', theme: 'blue', project: canvasProject() });
    expect(page.editor.scope()).toBe('tovani-a');
    expect(page.editor.getState().project.scene.backgroundColor).toBe('#102030');
    expect(page.themes).toEqual([]);
    expect(page.sent).toEqual([]);

    page.editor.apply(sky('#102030'), TRACKED);
    page.editor.apply((state) => ({ ...state, timelineTime: 3, timelinePlaying: true }), TRANSIENT);
    expect(page.sent).toEqual([]);

    page.editor.beginUndoBatch();
    page.editor.apply(sky('#111111'), TRACKED);
    page.editor.apply(sky('#222222'), TRACKED);
    expect(page.sent).toEqual([]);
    page.editor.endUndoBatch();
    expect(page.projectMessages().map((m) => m.payload.project.scene.backgroundColor)).toEqual(['#222222']);
  });

  test('changes before the opening state are never sent, and undo right after it reports the local scene', () => {
    const local = { ...createDefaultProject(), scene: { ...createDefaultProject().scene, backgroundColor: '#aaaaaa' } };
    const storage = memoryStorage({ [workspaceKey('tovani-a')]: JSON.stringify(local) });
    const page = connectedPage({ storage, scopeId: 'tovani-a' });
    page.editor.apply(sky('#bbbbbb'), TRACKED);
    expect(page.sent).toEqual([]);
    page.receive(DIRECTOR_MESSAGES.session, { instanceId: 'tovani-a', project: canvasProject() });
    expect(page.sent).toEqual([]);
    page.editor.undo();
    expect(page.projectMessages().map((m) => m.payload.project.scene.backgroundColor)).toEqual(['#bbbbbb']);
  });

  test('messages of another origin or of unknown types change nothing', () => {
    const page = connectedPage();
    page.protocol.receive('http://evil.example', { type: DIRECTOR_MESSAGES.session, payload: { instanceId: 'x', project: canvasProject() } });
    page.protocol.receive(ORIGIN, { type: 'tovani:director-other', payload: {} });
    page.protocol.receive(ORIGIN, 'tovani:director-session');
    expect(page.editor.scope()).toBeNull();
    expect(page.editor.getState().project.scene.backgroundColor).toBe('#000000');
    page.editor.apply(sky('#123456'), TRACKED);
    expect(page.sent).toEqual([]);
  });
});

describe('canvas panoramas', () => {
  const offer = (edgeId: string, extra: Record<string, unknown> = {}) => ({
    edgeId,
    sourceNodeId: `node-${edgeId}`,
    imageUrl: `/media/${edgeId}.png`,
    fileName: `${edgeId}.png`,
    projectionMode: 'equirectangular',
    ...extra,
  });
  const removals = (page: ReturnType<typeof connectedPage>) =>
    page.sent.filter((message) => message.type === DIRECTOR_MESSAGES.panoramaRemoved).map((message) => message.payload);

  test('offers are sanitised into host panorama assets', () => {
    const page = connectedPage();
    page.receive(DIRECTOR_MESSAGES.panoramas, {
      panoramas: [
        offer('e1'),
        offer('e2', { fileName: '  ', projectionMode: 'cube' }),
        offer('e3', { imageUrl: ' ' }),
        offer('e4', { sourceNodeId: undefined }),
        null,
      ],
    });
    expect(page.editor.getState().hostPanoramas).toEqual([
      { id: 'host-panorama:e1', edgeId: 'e1', sourceNodeId: 'node-e1', kind: 'panorama', sourceType: 'image', fileName: 'e1.png', name: 'e1.png', url: '/media/e1.png', projectionMode: 'equirectangular' },
      { id: 'host-panorama:e2', edgeId: 'e2', sourceNodeId: 'node-e2', kind: 'panorama', sourceType: 'image', fileName: '画布全景图.png', name: '画布全景图.png', url: '/media/e2.png', projectionMode: 'backdrop' },
    ]);
    page.receive(DIRECTOR_MESSAGES.panoramas, {});
    expect(page.editor.getState().hostPanoramas).toEqual([]);
  });

  test('dropping a shown canvas panorama reports its connection once; switching reports nothing', () => {
    const page = connectedPage();
    page.receive(DIRECTOR_MESSAGES.session, { instanceId: 'tovani-a', project: canvasProject() });
    page.receive(DIRECTOR_MESSAGES.panoramas, { panoramas: [offer('e1'), offer('e2')] });
    page.editor.apply(selectPanorama('host-panorama:e1'), TRACKED);
    page.editor.apply(selectPanorama('host-panorama:e2'), TRACKED);
    expect(removals(page)).toEqual([]);

    // The canvas disconnected e2: the page deselects it and answers once.
    page.receive(DIRECTOR_MESSAGES.panoramas, { panoramas: [offer('e1')] });
    expect(page.editor.getState().project.panoramaAssetId).toBeNull();
    expect(removals(page)).toEqual([{ edgeId: 'e2', sourceNodeId: 'node-e2' }]);

    page.editor.apply(selectPanorama('host-panorama:e1'), TRACKED);
    page.editor.undo();
    expect(removals(page)).toEqual([
      { edgeId: 'e2', sourceNodeId: 'node-e2' },
      { edgeId: 'e1', sourceNodeId: 'node-e1' },
    ]);
    expect(page.projectMessages().length).toBeGreaterThan(0);
  });

  test('a single offered panorama becomes the whole set and is shown', () => {
    const page = connectedPage();
    page.receive(DIRECTOR_MESSAGES.panoramas, { panoramas: [offer('e1'), offer('e2')] });
    page.receive(DIRECTOR_MESSAGES.panorama, offer('e3'));
    const state = page.editor.getState();
    expect(state.hostPanoramas.map((asset) => asset.id)).toEqual(['host-panorama:e3']);
    expect(state.project.panoramaAssetId).toBe('host-panorama:e3');
    page.receive(DIRECTOR_MESSAGES.panorama, offer('e4', { edgeId: '' }));
    expect(page.editor.getState().project.panoramaAssetId).toBe('host-panorama:e3');

    // Switching to another scope drops the shown panorama without disconnecting it on the canvas.
    page.receive(DIRECTOR_MESSAGES.session, { instanceId: 'tovani-b' });
    expect(page.editor.getState().project.panoramaAssetId).toBeNull();
    expect(removals(page)).toEqual([]);
  });

  test('selecting an unknown panorama is ignored', () => {
    const page = connectedPage();
    page.editor.apply(selectPanorama('host-panorama:nowhere'), TRACKED);
    expect(page.editor.getState().project.panoramaAssetId).toBeNull();
    expect(page.editor.canUndo()).toBe(false);
  });
});
