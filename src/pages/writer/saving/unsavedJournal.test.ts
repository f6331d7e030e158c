import { describe, expect, it } from 'vitest';
import { deferredWrites } from '../../../store/deferredWrites';
import { recallUnsaved, rememberUnsaved } from './unsavedJournal';

function setUp() {
  const values = new Map<string, string>();
  const storage = {
    getItem: (key: string) => values.get(key) ?? null,
    setItem: (key: string, value: string) => void values.set(key, value),
    removeItem: (key: string) => void values.delete(key),
  };
  let turn: (() => void) | null = null;
  const later = deferredWrites((run) => {
    turn = run;
    return () => {
      turn = null;
    };
  });
  return {
    values,
    remember: (unsaved: Parameters<typeof rememberUnsaved>[1]) => rememberUnsaved('u1:p1', unsaved, storage, later),
    recall: () => recallUnsaved('u1:p1', storage, later),
    runTurn: () => turn?.(),
  };
}

describe('the journal of unsaved chapter changes', () => {
  it('writes only the latest changes, once per turn', () => {
    const { values, remember, runTurn } = setUp();
    remember({ a: { content: '第' } });
    remember({ a: { content: '第一' } });
    expect(values.size).toBe(0);
    runTurn();
    expect([...values.values()]).toEqual([JSON.stringify({ a: { content: '第一' } })]);
  });

  it('reads what still waits to be written, so a saved change is never sent again from an old copy', () => {
    const { remember, recall, runTurn } = setUp();
    remember({ a: { content: '旧稿' } });
    runTurn();
    remember({ a: { content: '新稿' } });
    expect(recall()).toEqual({ a: { content: '新稿' } });
    remember({});
    expect(recall()).toEqual({});
  });
});
