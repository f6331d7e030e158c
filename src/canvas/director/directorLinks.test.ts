import { describe, expect, test } from 'vitest';
import { DIRECTOR_MESSAGES } from '../../../director/src/core/protocol/messages';
import type { DirectorLinkConnection, DirectorLinkNode } from './canvasShapes';
import { countCameraPositions, countCharacters } from './directorCounts';
import { createDirectorLink, type DirectorReports } from './directorLink';
import { placeCapture, placeVideo, videoMetadata } from './directorOutputs';
import { panoramaOffers } from './panoramaOffers';

const node = (id: string, type: string, extra: Partial<DirectorLinkNode> = {}): DirectorLinkNode => ({
  id,
  type,
  title: `${id} 标题`,
  position: { x: 100, y: 50 },
  width: 420,
  height: 260,
  metadata: {},
  ...extra,
});
const connect = (id: string, fromNodeId: string, toNodeId: string): DirectorLinkConnection => ({ id, fromNodeId, toNodeId });

test('panoramas with media connected into the director node are offered, in connection order', () => {
  const nodes = [
    node('dir', 'director'),
    node('p1', 'panorama', { metadata: { url: '/media/p1.png' } }),
    node('p2', 'panorama', { metadata: { url: '/media/p2.png' } }),
    node('bare', 'panorama', { metadata: { url: '' } }),
    node('img', 'image', { metadata: { url: '/media/i.png' } }),
  ];
  const connections = [
    connect('e2', 'p2', 'dir'),
    connect('e-img', 'img', 'dir'),
    connect('e-bare', 'bare', 'dir'),
    connect('e-out', 'dir', 'p1'),
    connect('e-ghost', 'gone', 'dir'),
    connect('e1', 'p1', 'dir'),
  ];
  expect(panoramaOffers('dir', nodes, connections)).toEqual([
    { edgeId: 'e2', sourceNodeId: 'p2', imageUrl: '/media/p2.png', fileName: 'p2 标题', projectionMode: 'equirectangular' },
    { edgeId: 'e1', sourceNodeId: 'p1', imageUrl: '/media/p1.png', fileName: 'p1 标题', projectionMode: 'equirectangular' },
  ]);
});

test.each<[string, unknown, number, number]>([
  ['placeholder of a new node', { actors: [], cameras: [], showGrid: true }, 0, 0],
  [
    'scene built on the desk',
    { objects: [{ kind: 'character' }, { kind: 'camera' }, { kind: 'character' }, null], cameras: [{}, {}] },
    2,
    2,
  ],
  ['older record with actors only', { actors: [{}, {}, {}] }, 3, 0],
  ['nothing stored', undefined, 0, 0],
])('node body counts: %s', (_name, project, characters, cameras) => {
  expect(countCharacters(project)).toBe(characters);
  expect(countCameraPositions(project)).toBe(cameras);
});

describe('placing what the desk sends', () => {
  const director = node('dir', 'director');

  test.each<[number, number, number, number]>([
    [1280, 720, 480, 270],
    [720, 1280, 480, 320],
    [200, 100, 260, 160],
    [0, 0, 260, 160],
  ])('a %i × %i recording becomes a %i × %i node', (w, h, width, height) => {
    expect(placeVideo(director, 'a.mp4', 0, w, h)).toMatchObject({ width, height });
  });

  test('outputs stack downward by the outgoing connections, titles lose the last ending', () => {
    expect(placeCapture(director, '机位01-截图01.PNG', 1)).toEqual({
      title: '机位01-截图01',
      position: { x: 640, y: 330 },
      width: 400,
      height: 225,
    });
    expect(placeCapture(director, 'a.png.png', 2).title).toBe('a.png');
    expect(placeCapture(director, 'a.png', 2).position.y).toBe(610);
    expect(placeVideo(director, '机位01.MP4', 2, 1280, 720)).toMatchObject({ title: '机位01', position: { x: 640, y: 650 } });
    expect(videoMetadata('/media/v.mp4', 1280, 720, 4.5)).toEqual({
      url: '/media/v.mp4',
      content: '导演台时间轴导出视频',
      status: 'success',
      ratio: '1280:720',
      durationMs: 4500,
    });
  });
});

describe('the channel with an open desk', () => {
  const ORIGIN = 'tovani://app';
  const frame = { name: 'embedded desk' };

  function openLink(project: unknown = { actors: [], cameras: [], showGrid: true }) {
    const posted: Array<{ type: string; payload?: any }> = [];
    const calls: Array<[string, ...unknown[]]> = [];
    const reports: DirectorReports = {
      projectChanged: (p) => calls.push(['project', p]),
      panoramaRemoved: (edgeId, sourceNodeId) => calls.push(['removed', edgeId, sourceNodeId]),
      capture: (item) => calls.push(['capture', item]),
      video: (video) => calls.push(['video', video]),
      close: () => calls.push(['close']),
    };
    const link = createDirectorLink(
      { ownOrigin: ORIGIN, frame: () => frame, post: (message) => posted.push(message), node: () => ({ title: '分镜 一', project }) },
      reports,
    );
    const send = (type: string, payload?: unknown, origin = ORIGIN, source: unknown = frame) =>
      link.receive({ origin, source, data: { type, payload } });
    return { link, posted, calls, send };
  }

  test('the first ready gets the opening state and the panoramas; later ones nothing', () => {
    const project = { version: 1 };
    const { link, posted, send } = openLink(project);
    const offer = { edgeId: 'e1', sourceNodeId: 'p1', imageUrl: '/media/p.png', fileName: 'p', projectionMode: 'equirectangular' };
    link.updateOffers([offer]);
    expect(posted).toEqual([]);
    send(DIRECTOR_MESSAGES.ready);
    send(DIRECTOR_MESSAGES.ready);
    expect(posted).toEqual([
      { type: DIRECTOR_MESSAGES.session, payload: { instanceId: 'tovani-分镜 一', theme: 'dark', project } },
      { type: DIRECTOR_MESSAGES.panoramas, payload: { panoramas: [offer] } },
    ]);
    link.updateOffers([{ ...offer }]);
    expect(posted).toHaveLength(2);
    link.updateOffers([]);
    expect(posted.at(-1)).toEqual({ type: DIRECTOR_MESSAGES.panoramas, payload: { panoramas: [] } });
  });

  test('messages from another origin or another window are ignored', () => {
    const { posted, calls, send } = openLink();
    send(DIRECTOR_MESSAGES.ready, undefined, 'http://evil.example');
    send(DIRECTOR_MESSAGES.close, undefined, ORIGIN, { name: 'another frame' });
    send(DIRECTOR_MESSAGES.close, undefined, ORIGIN, null);
    expect(posted).toEqual([]);
    expect(calls).toEqual([]);
  });

  test('reports are checked and completed before the canvas acts on them', () => {
    const { calls, send } = openLink();
    const mp4 = new Blob(['mp4'], { type: 'video/mp4' });
    send(DIRECTOR_MESSAGES.projectChanged, { project: [] });
    send(DIRECTOR_MESSAGES.projectChanged, { project: null });
    send(DIRECTOR_MESSAGES.projectChanged, { project: { version: 1 } });
    send(DIRECTOR_MESSAGES.panoramaRemoved, { edgeId: 'e1' });
    send(DIRECTOR_MESSAGES.panoramaRemoved, { edgeId: 7, sourceNodeId: 'p1' });
    send(DIRECTOR_MESSAGES.capturesSent, {
      captures: [
        { dataUrl: 'data:image/png;base64,AA' },
        { dataUrl: 'https://example.com/a.png', fileName: 'remote.png' },
        { dataUrl: 'data:image/png;base64,BB', fileName: '机位01-截图02.png' },
      ],
    });
    send(DIRECTOR_MESSAGES.videoSent, { blob: new Blob([], { type: 'video/mp4' }) });
    send(DIRECTOR_MESSAGES.videoSent, { blob: new Blob(['x'], { type: 'video/webm' }) });
    send(DIRECTOR_MESSAGES.videoSent, { blob: mp4, width: 0, height: '720', durationSeconds: 'long' });
    send(DIRECTOR_MESSAGES.close);
    expect(calls).toEqual([
      ['project', { version: 1 }],
      ['removed', '7', 'p1'],
      ['capture', { dataUrl: 'data:image/png;base64,AA', fileName: '分镜 一-机位-1.png' }],
      ['capture', { dataUrl: 'data:image/png;base64,BB', fileName: '机位01-截图02.png' }],
      ['video', { blob: mp4, fileName: '分镜 一-导演台.mp4', width: 1280, height: 720, durationSeconds: 0 }],
      ['close'],
    ]);
  });
});
