import { describe, expect, test } from 'vitest';
import { classifyModel } from './modelCategory';

describe('classifyModel', () => {
  test.each([
    // one of each category
    ['gpt-4o-mini-tts', '', 'audio'],
    ['qwen-image-edit', '', 'image'],
    ['wan2.1-t2v', '', 'video'],
    ['llama-guard-3', '', 'moderation'],
    ['text-embedding-3-small', '', 'embedding'],
    ['deepseek-chat', '', 'chat'],
    ['whisk', '', 'other'],
    // capability words win over family names
    ['gpt-image-1', '', 'image'],
    ['qwen-omni-moderation', '', 'moderation'],
    ['claude-speech', '', 'audio'],
    ['bge-reranker-v2', '', 'embedding'],
    ['sora-2', '', 'video'],
    // image is tested before video
    ['video-image-gen', '', 'image'],
    // "wan" counts only before a digit
    ['wanx-plus', '', 'other'],
    ['swan-chat', '', 'chat'],
    ['Wan2.2-I2V', '', 'video'],
    // the owner takes part, without regard to case
    ['m1', 'OpenAI-Images', 'image'],
    ['m1', 'deepseek', 'chat'],
    ['mystery', '已保存', 'other'],
  ])('%s (owner %j) is %s', (id, owner, category) => {
    expect(classifyModel(id, owner)).toBe(category);
  });

  test('the owner defaults to nothing', () => {
    expect(classifyModel('flux-dev')).toBe('image');
  });
});
