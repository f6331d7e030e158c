import { describe, expect, test } from 'vitest';
import { DEFAULT_DESCRIPTION } from './labOptions';
import { composePrompt } from './prompt';

describe('composePrompt', () => {
  test.each([
    {
      case: 'description, preset and negative prompt make three lines',
      description: DEFAULT_DESCRIPTION,
      preset: '角色设定',
      negative: '低清晰度、额外手指、文字水印、裁切身体',
      expected: `${DEFAULT_DESCRIPTION}\n角色立绘，完整人物，全身构图，服装和发型清晰，纯净背景\n避免：低清晰度、额外手指、文字水印、裁切身体`,
    },
    {
      case: 'surrounding white space is trimmed from both texts',
      description: '  \n雨夜街头\t ',
      preset: '电影感漫剧',
      negative: '  水印 ',
      expected: '雨夜街头\n电影感，清晰主体，层次丰富，适合漫剧分镜\n避免：水印',
    },
    {
      case: 'no negative prompt leaves no "避免：" line',
      description: '旧邮局',
      preset: '场景概念',
      negative: '   ',
      expected: '旧邮局\n场景概念设计，空间关系明确，光影叙事，适合后续分镜',
    },
    {
      case: 'a blank description is not refused: the preset leads',
      description: ' \n ',
      preset: '电影感漫剧',
      negative: '',
      expected: '电影感，清晰主体，层次丰富，适合漫剧分镜',
    },
  ])('$case', ({ description, preset, negative, expected }) => {
    expect(composePrompt(description, preset, negative)).toBe(expected);
  });
});
