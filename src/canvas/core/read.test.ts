import { describe, expect, test } from 'vitest';
import { canvasFileText } from './file';
import { edge } from './test/fixtures';
import { migrateNode, readCanvasFile, readStoredDocument, readViewport } from './read';

describe('migrateNode', () => {
  test.each([
    ['not an object', 'text'],
    ['no id', { position: { x: 1, y: 1 } }],
    ['an empty id', { id: '', position: { x: 1, y: 1 } }],
    ['no position', { id: 'a', type: 'text' }],
  ])('drops a record with %s', (_, raw) => {
    expect(migrateNode(raw)).toBeUndefined();
  });

  test.each([
    [{ type: 'generator' }, 'config'],
    [{ type: 'image', data: { kind: 'shot' } }, 'text'],
    [{ data: { kind: 'character' } }, 'text'],
    [{ type: 'spaceship' }, 'text'],
    [{ type: 'director' }, 'director'],
  ])('reads the kind of %j as %s', (fields, kind) => {
    expect(migrateNode({ id: 'a', position: {}, ...fields })!.type).toBe(kind);
  });

  test('an older record brings its text, picture, title and colour from data', () => {
    const read = migrateNode({
      id: 7,
      position: { x: '12', y: null },
      width: 0,
      data: { kind: 'shot', text: '雨夜', imageUrl: '/media/a.png', title: '镜头', color: '#fff' },
    })!;
    expect(read).toEqual({
      id: '7',
      type: 'text',
      title: '镜头',
      position: { x: 12, y: 0 },
      width: 340,
      height: 240,
      metadata: {
        content: '雨夜',
        url: '/media/a.png',
        color: '#fff',
        status: 'idle',
        runCount: 0,
        generationMode: 'image',
        ratio: '16:9',
        batchCount: 1,
        freeResize: false,
      },
    });
  });

  test('stored metadata wins over older fields and unknown fields are dropped', () => {
    const read = migrateNode({
      id: 'n',
      type: 'panorama',
      position: { x: 1, y: 2 },
      width: 400.5,
      height: 'wide',
      metadata: {
        content: '',
        url: 'data:image/png;base64,AA',
        status: 'loading',
        error: '超时',
        runCount: 3,
        generationMode: 'video',
        model: 'm1',
        ratio: '',
        batchCount: 2,
        groupId: 'g',
        freeResize: 1,
        naturalWidth: '4096',
        naturalHeight: 0,
        durationMs: 4500,
        panoramaProjection: 'equirectangular',
        directorProject: null,
        secret: 'x',
      },
      data: { text: 'older', imageUrl: 'older.png' },
    })!;
    expect(read.title).toBe('全景图');
    expect([read.width, read.height]).toEqual([400.5, 240]);
    expect(read.metadata).toEqual({
      content: '',
      url: 'data:image/png;base64,AA',
      status: 'loading',
      error: '超时',
      runCount: 3,
      generationMode: 'video',
      model: 'm1',
      ratio: '16:9',
      batchCount: 2,
      groupId: 'g',
      freeResize: true,
      naturalWidth: 4096,
      durationMs: 4500,
      panoramaProjection: 'equirectangular',
    });
  });

  test.each([
    [9, 4],
    ['many', 1],
    [0, 1],
    [-3, 1],
    [undefined, 1],
  ])('a stored batch count of %j reads as %d', (stored, expected) => {
    expect(migrateNode({ id: 'a', position: {}, metadata: { batchCount: stored } })!.metadata.batchCount).toBe(expected);
  });

  test('a director project is kept only as an object', () => {
    const project = { objects: [{ kind: 'character' }] };
    expect(migrateNode({ id: 'a', position: {}, metadata: { directorProject: project } })!.metadata.directorProject).toBe(project);
    expect(migrateNode({ id: 'a', position: {}, metadata: { directorProject: [1] } })!.metadata).not.toHaveProperty('directorProject');
  });
});

test.each([
  [undefined, { x: 0, y: 0, zoom: 1 }],
  [{ x: 5, y: 'x', zoom: 10 }, { x: 5, y: 0, zoom: 4 }],
  [{ zoom: 0 }, { x: 0, y: 0, zoom: 1 }],
  [{ zoom: 0.001 }, { x: 0, y: 0, zoom: 0.05 }],
])('reads the viewport %j as %j', (raw, expected) => {
  expect(readViewport(raw)).toEqual(expected);
});

describe('loading a stored document', () => {
  test('an empty object opens as the starter example with its two connections', () => {
    const { content, viewport } = readStoredDocument({});
    expect(content.nodes.map((n) => n.id)).toEqual(['story-core', 'lead-character', 'opening-shot']);
    expect(content.connections.map((c) => c.id)).toEqual(['core-character', 'core-shot']);
    expect(content.backgroundMode).toBe('dots');
    expect(viewport).toEqual({ x: 0, y: 0, zoom: 1 });
  });

  test('an empty node list is an empty canvas; dangling connections and unknown modes are kept', () => {
    const { content } = readStoredDocument({
      nodes: [],
      edges: [{ id: 'e', fromNodeId: 'gone', toNodeId: 'also-gone' }],
      backgroundMode: 'stars',
    });
    expect(content.nodes).toEqual([]);
    expect(content.connections).toEqual([{ id: 'e', fromNodeId: 'gone', toNodeId: 'also-gone' }]);
    expect(content.backgroundMode).toBe('stars');
  });

  test('older connections under `connections` with source and target get ids; ones without ends are dropped', () => {
    const { content } = readStoredDocument({
      nodes: [{ id: 'a', position: {} }],
      connections: [{ source: 'a', target: 'b' }, { id: 'x', source: 'a' }, 'junk'],
    });
    expect(content.connections).toHaveLength(1);
    expect(content.connections[0]).toMatchObject({ fromNodeId: 'a', toNodeId: 'b' });
    expect(content.connections[0].id).toMatch(/^[0-9a-f-]{36}$/);
  });

  test('an answer that is not an object fails the load', () => {
    expect(() => readStoredDocument('oops')).toThrow();
    expect(() => readStoredDocument([])).toThrow();
  });
});

describe('canvas files', () => {
  test('an exported file lists connections under `connections` and imports back unchanged', () => {
    const stored = readStoredDocument({
      nodes: [
        { id: 'a', type: 'text', position: { x: 1, y: 2 }, metadata: { content: '甲' } },
        { id: 'b', type: 'image', position: { x: 400, y: 2 } },
      ],
      edges: [{ id: 'e', fromNodeId: 'a', toNodeId: 'b' }],
      viewport: { x: 10, y: 20, zoom: 0.5 },
      backgroundMode: 'lines',
    });
    const text = canvasFileText('p1', stored.content, stored.viewport);
    expect(Object.keys(JSON.parse(text))).toEqual(['version', 'projectId', 'viewport', 'backgroundMode', 'nodes', 'connections']);
    expect(text).toContain('\n  "version": 1');
    expect(readCanvasFile(text)).toEqual(stored);
  });

  test('an import keeps only connections between imported nodes and knows only three background modes', () => {
    const read = readCanvasFile(
      JSON.stringify({
        nodes: [{ id: 'a', position: {} }, { id: 'b', position: {} }, { id: 'dropped' }],
        connections: [edge('a', 'b'), edge('a', 'dropped'), edge('a', 'elsewhere')],
        backgroundMode: 'stars',
      }),
    );
    expect(read.content.connections.map((c) => c.toNodeId)).toEqual(['b']);
    expect(read.content.backgroundMode).toBe('dots');
  });

  test.each([
    ['{ nodes: ', /JSON|Unexpected|Expected/],
    ['{"edges": []}', /^文件中没有可导入的节点数据$/],
    ['[1, 2]', /^文件中没有可导入的节点数据$/],
  ])('refuses %s', (text, message) => {
    expect(() => readCanvasFile(text)).toThrow(message);
  });
});
