import { describe, expect, it } from 'vitest';
import type { WriterResult } from '../../../services';
import { readPlan } from '../plan/planRules';
import { afterPlan, batchDoneCount, briefFor, EMPTY_CREATIVE, mergeCreative, noteAfterAssist, noteFromCreative, readCreative, requireParts } from './coWriterRules';

const state = (fields: Partial<typeof EMPTY_CREATIVE>) => ({ ...EMPTY_CREATIVE, ...fields });
const reply = (fields: Partial<WriterResult>): WriterResult => ({ operation: 'plan', ...fields });

describe('the co-writer reads its answers', () => {
  it.each([
    [{ continuity: '记忆', outline: '纲', bible: '圣经' }, '记忆'],
    [{ outline: '纲', bible: '圣经' }, '纲'],
    [{ bible: '圣经' }, '圣经'],
    [{}, ''],
  ])('a loaded state %j gives the note %j', (fields, note) => {
    expect(noteFromCreative(readCreative(fields))).toBe(note);
  });

  it('takes a fresh plan, its note and its creative state, with the idea as the brief it lacks', () => {
    const structure = { bible: { premise: '前提' }, chapterPlans: [{ chapterNo: 1, title: '一' }] };
    const read = afterPlan(reply({ structure, creativeState: { outline: '大纲' } as never }), '创意');
    expect(read.plan).toEqual(readPlan(structure));
    expect(read.note).toBe('大纲');
    expect(read.creative).toEqual({ brief: '创意', bible: '', outline: '大纲', continuity: '规划已生成，等待确认' });
    expect(afterPlan(reply({ plan: structure }), '创意').plan).toEqual(readPlan(structure));
    expect(afterPlan(reply({}), '创意').plan).toBeNull();
  });

  it.each([
    ['summary', { continuity: '', outline: '大纲' }, '大纲'],
    ['summary', { continuity: '摘要', outline: '大纲' }, '摘要'],
    ['breakdown', { continuity: '场次表' }, '场次表'],
    ['outline', { continuity: '旧的连续性', outline: '新的后续大纲' }, '新的后续大纲'],
    ['continue', { continuity: '记忆' }, null],
    ['polish', { continuity: '记忆' }, null],
  ] as const)('after %s with %j the note is %j', (operation, fields, note) => {
    expect(noteAfterAssist(operation, state(fields))).toBe(note);
  });

  it('keeps its own creative texts where the answer has none', () => {
    expect(mergeCreative(state({ brief: '旧创意', bible: '旧圣经' }), state({ bible: '新圣经', continuity: '新记忆' }))).toEqual(
      state({ brief: '旧创意', bible: '新圣经', continuity: '新记忆' }),
    );
  });

  it.each([
    ['  创意 ', '前提', '创意'],
    ['', ' 前提 ', '前提'],
    ['  ', '', ''],
  ])('the brief from %j and the premise %j is %j', (brief, premise, sent) => {
    expect(briefFor(state({ brief }), readPlan({ bible: { premise } }))).toBe(sent);
  });

  it.each([
    [{ chapters: [{ id: 'a', title: '', content: '' }] }, 1],
    [{ chapters: [] }, 3],
    [{}, 3],
  ])('a batch answer %j reports %i', (fields, count) => {
    expect(batchDoneCount(reply(fields), 3)).toBe(count);
  });

  it('fails an answer that lacks what the page reads', () => {
    expect(() => requireParts(reply({ creativeState: undefined }), ['creativeState'])).toThrow('AI 写作服务返回的结果不完整');
    expect(() => requireParts(reply({ chapter: { id: 'a', title: '', content: '' } }), ['chapter'])).not.toThrow();
  });
});
