import { describe, expect, test } from 'vitest';
import { content, edge, node } from '../core/test/fixtures';
import { buildNodePrompt, directPrompt, PANORAMA_PROMPT } from './prompt';

const config = (text: string) => node('c', 0, 0, { type: 'config', metadata: { content: text } });
const story = node('t', 0, 0, { title: '故事', metadata: { content: '雨夜追逐  ' } });
const picture = node('i', 0, 0, { type: 'image', title: '参考图', metadata: { url: '/media/a.png', content: '' } });
const bare = node('e', 0, 0, { type: 'image', title: '空图片', metadata: {} });

describe('buildNodePrompt', () => {
  test.each([
    [
      'own text, then one line per source in connection order; media read as a note',
      [config('  镜头一  '), story, picture],
      [edge('t', 'c'), edge('i', 'c')],
      '镜头一\n\n上游节点参考：\n故事: 雨夜追逐\n参考图: 已连接媒体素材',
    ],
    ['no text and no inputs: empty', [config('')], [], ''],
    ['no own text: the references alone', [config(' '), story], [edge('t', 'c')], '上游节点参考：\n故事: 雨夜追逐'],
    ['a source with neither text nor media gives its title', [config('x'), bare], [edge('e', 'c')], 'x\n\n上游节点参考：\n空图片:'],
    ['connections from vanished nodes and outgoing ones are skipped', [config('x'), story], [edge('gone', 'c'), edge('c', 't')], 'x'],
  ])('%s', (_, nodes, connections, expected) => {
    const doc = content(nodes, connections);
    expect(buildNodePrompt(doc, doc.nodes[0])).toBe(expected);
  });

  test('only direct sources count, not the ones further upstream', () => {
    const doc = content([config('x'), story, node('far', 0, 0, { metadata: { content: '远' } })], [edge('far', 't'), edge('t', 'c')]);
    expect(buildNodePrompt(doc, doc.nodes[0])).toBe('x\n\n上游节点参考：\n故事: 雨夜追逐');
  });
});

describe('directPrompt', () => {
  test('a panorama gets the sphere instruction in front, whatever else it has', () => {
    const pano = node('p', 0, 0, { type: 'panorama', metadata: { content: '古镇' } });
    expect(directPrompt(content([pano]), pano)).toBe(`${PANORAMA_PROMPT}\n\n用户场景描述：古镇`);
  });

  test('nothing to say stays empty, also for a panorama', () => {
    const pano = node('p', 0, 0, { type: 'panorama', metadata: { content: '  ' } });
    expect(directPrompt(content([pano]), pano)).toBe('');
  });
});
