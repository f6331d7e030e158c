import { describe, expect, test } from 'vitest';
import { patchNode } from './commands';
import { beginEditing, cancelEditing, commit, emptyHistory, endEditing, HISTORY_LIMIT, redo, snapshotOf, undo, type History } from './history';
import { content, node } from './test/fixtures';
import type { CanvasContent } from './types';

/** Applies a change the way the editor does: record the state before, then change. */
function change(state: { history: History; doc: CanvasContent }, next: CanvasContent) {
  return { history: commit(state.history, snapshotOf(state.doc)), doc: next };
}

const titled = (title: string) => content([node('a', 0, 0, { title })]);

describe('undo and redo', () => {
  test('after 61 changes only 60 can be undone', () => {
    let state = { history: emptyHistory, doc: titled('0') };
    for (let i = 1; i <= 61; i += 1) state = change(state, titled(String(i)));
    let undone = 0;
    for (let restored = undo(state.history, state.doc); restored; restored = undo(state.history, state.doc)) {
      state = { history: restored.history, doc: restored.content };
      undone += 1;
      expect(state.history.past.length + state.history.future.length).toBeLessThanOrEqual(HISTORY_LIMIT);
    }
    expect(undone).toBe(60);
    expect(state.doc.nodes[0].title).toBe('1');
  });

  test('a new change after undo empties redo', () => {
    let state = change({ history: emptyHistory, doc: titled('a') }, titled('b'));
    const restored = undo(state.history, state.doc)!;
    expect(restored.content.nodes[0].title).toBe('a');
    state = change({ history: restored.history, doc: restored.content }, titled('c'));
    expect(redo(state.history, state.doc)).toBeUndefined();
  });

  test('redo brings back what undo took, and both are empty-safe', () => {
    expect(undo(emptyHistory, titled('x'))).toBeUndefined();
    const state = change({ history: emptyHistory, doc: titled('a') }, titled('b'));
    const back = undo(state.history, state.doc)!;
    const again = redo(back.history, back.content)!;
    expect(again.content.nodes[0].title).toBe('b');
    expect(again.history.past).toHaveLength(1);
    expect(again.history.future).toHaveLength(0);
  });

  test('60 entries of a 5,000-node document share every unchanged node', () => {
    let doc = content(Array.from({ length: 5000 }, (_, i) => node(`n${i}`, i, 0)));
    let history = emptyHistory;
    for (let i = 0; i < 60; i += 1) {
      history = commit(history, snapshotOf(doc));
      doc = patchNode(doc, `n${i}`, { title: `edit ${i}` });
    }
    const first = history.past[0].nodes;
    const last = history.past[59].nodes;
    expect(last[4999]).toBe(first[4999]);
    expect(last[0]).not.toBe(first[0]);
  });
});

describe('pending edits', () => {
  const start = content([node('a', 0, 0, { metadata: { content: '' } }), node('b', 0, 0)]);

  test('typing in bursts during one visit is one entry', () => {
    let history = beginEditing(emptyHistory, 'a', start);
    let doc = patchNode(start, 'a', {}, { content: '雨' });
    history = beginEditing(history, 'a', doc); // a second focus keeps the first snapshot
    doc = patchNode(doc, 'a', {}, { content: '雨夜' });
    history = endEditing(history, 'a', doc);
    expect(history.past).toHaveLength(1);
    expect(history.past[0].nodes).toBe(start.nodes);
    expect(history.pending).toBeUndefined();
  });

  test.each([
    ['a visit without change', (doc: CanvasContent) => doc],
    ['a change typed back to what it was', (doc: CanvasContent) => patchNode(patchNode(doc, 'a', { title: 'x' }), 'a', { title: 'a' })],
  ])('%s records nothing', (_, edit) => {
    const history = endEditing(beginEditing(emptyHistory, 'a', start), 'a', edit(start));
    expect(history).toEqual(emptyHistory);
  });

  test('ending another node’s edit leaves the pending one open; cancelling drops it', () => {
    const open = beginEditing(emptyHistory, 'a', start);
    expect(endEditing(open, 'b', patchNode(start, 'a', { title: 'x' }))).toBe(open);
    expect(cancelEditing(open)).toEqual(emptyHistory);
  });
});
