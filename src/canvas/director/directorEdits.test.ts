import { describe, expect, test } from 'vitest';
import { changeEveryEntry, commit, emptyHistory, redo, snapshotOf, undo } from '../core/history';
import { content, edge, node } from '../core/test/fixtures';
import { addDirectorOutput, withDirectorProject, withoutConnection } from './directorEdits';
import { captureMetadata, placeCapture } from './directorOutputs';

const director = node('dir', 100, 50, { type: 'director', width: 420, height: 260 });
const capture = (doc: ReturnType<typeof content>, name: string) =>
  addDirectorOutput(doc, 'dir', 'image', (at, outgoing) => placeCapture(at, name, outgoing), captureMetadata(`/media/${name}`));

describe('outputs sent from the desk', () => {
  test('stack below the director node by its outgoing connections, connected from it and selected alone', () => {
    const start = content([director, node('earlier', 640, 50, { type: 'image' }), node('pano', -400, 0, { type: 'panorama' })], [
      edge('dir', 'earlier'),
      edge('pano', 'dir'),
    ]);
    const first = capture(start, '机位01.PNG')!;
    const second = capture(first.content, '机位02.png.png')!;
    const added = second.content.nodes.slice(3);
    expect(added.map((n) => [n.title, n.position, n.width, n.height])).toEqual([
      ['机位01', { x: 640, y: 330 }, 400, 225],
      ['机位02.png', { x: 640, y: 610 }, 400, 225],
    ]);
    expect(second.selection).toEqual([added[1].id]);
    expect(second.content.connections.filter((c) => c.fromNodeId === 'dir').map((c) => c.toNodeId)).toEqual(['earlier', ...added.map((n) => n.id)]);
    expect(added[0].metadata).toEqual({ url: '/media/机位01.PNG', content: '导演台机位截图', status: 'success', ratio: '16:9' });
  });

  test('arriving after the director node was deleted change nothing', () => {
    expect(capture(content([node('other', 0, 0)]), 'a.png')).toBeUndefined();
  });
});

describe('reports kept outside the history', () => {
  // The canvas records an edit, then the desk drops the panorama and saves its scene.
  const project = { cameras: [{ id: 'cam_1' }], objects: [] };
  const before = content([director, node('pano', -400, 0, { type: 'panorama' })], [edge('pano', 'dir', 'e-pano')]);
  const edited = content([{ ...director, title: '第二场' }, before.nodes[1]], [...before.connections]);
  const desk = (doc: typeof before) => withDirectorProject(withoutConnection(doc, 'e-pano'), 'dir', project);
  const history = changeEveryEntry(commit(emptyHistory, snapshotOf(before)), desk);
  const current = desk(edited);

  test('undo neither brings back the dropped connection nor an older scene; redo keeps them too', () => {
    const undone = undo(history, current)!;
    expect(undone.content.nodes[0].title).toBe('dir');
    expect(undone.content.connections).toEqual([]);
    expect(undone.content.nodes[0].metadata.directorProject).toBe(project);
    const redone = redo(undone.history, undone.content)!;
    expect(redone.content.nodes[0].title).toBe('第二场');
    expect(redone.content.connections).toEqual([]);
    expect(redone.content.nodes[0].metadata.directorProject).toBe(project);
  });

  test('a connection that is already gone changes nothing', () => {
    expect(withoutConnection(current, 'e-pano')).toBe(current);
  });
});
