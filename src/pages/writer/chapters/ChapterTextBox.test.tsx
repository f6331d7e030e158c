// @vitest-environment jsdom
import { act, useState } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, describe, expect, it } from 'vitest';
import { ChapterTextBox } from './ChapterTextBox';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root | null = null;
afterEach(() => {
  act(() => root?.unmount());
  root = null;
});

/** The text box held by a parent that stores what it reports, as the writer page does. */
function mount(initial: string) {
  let setOutside: (text: string) => void = () => {};
  const reported: string[] = [];
  function Holder() {
    const [text, setText] = useState(initial);
    setOutside = setText;
    return (
      <ChapterTextBox
        value={text}
        readOnly={false}
        handle={null}
        onText={(typed) => {
          reported.push(typed);
          setText(typed);
        }}
      />
    );
  }
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  act(() => root!.render(<Holder />));
  const box = host.querySelector('textarea')!;
  // Every write into the element after it is shown.
  const writes: string[] = [];
  const prototype = Object.getPrototypeOf(box);
  for (const name of ['defaultValue', 'textContent']) {
    const own = Object.getOwnPropertyDescriptor(prototype, name) ?? Object.getOwnPropertyDescriptor(Node.prototype, name)!;
    Object.defineProperty(box, name, {
      configurable: true,
      get: () => own.get!.call(box),
      set: (next: string) => {
        writes.push(name);
        own.set!.call(box, next);
      },
    });
  }
  const type = (text: string) =>
    act(() => {
      box.value = text;
      box.dispatchEvent(new Event('input', { bubbles: true }));
    });
  return { box, reported, writes, type, setOutside: (text: string) => act(() => setOutside(text)) };
}

describe('the chapter text box', () => {
  it('reports each keystroke without writing into the element again', () => {
    const { box, reported, writes, type } = mount('第一章');
    type('第一章，雨');
    type('第一章，雨夜');
    expect(reported).toEqual(['第一章，雨', '第一章，雨夜']);
    expect(box.value).toBe('第一章，雨夜');
    expect(writes).toEqual([]);
  });

  it('shows a text changed from outside, such as a restored version', () => {
    const { box, type, setOutside } = mount('旧稿');
    type('旧稿改');
    setOutside('恢复的稿子');
    expect(box.value).toBe('恢复的稿子');
  });
});
