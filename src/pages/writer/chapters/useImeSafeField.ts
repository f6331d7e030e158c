import { useCallback, useLayoutEffect, useRef, useState } from 'react';

type Field = HTMLTextAreaElement | HTMLInputElement;

/**
 * Binds a text field to a value without ever writing into it while the user
 * composes with an input method, and without moving the caret.
 *
 * The field keeps its own text: typing is reported once a character is
 * committed (not for every step of a composition), and only a value that
 * changes from outside (a reload, a restored version, an inserted snippet) is
 * written into the field, with the caret kept where it was. Re-renders for
 * other reasons (a save arriving) never touch the field.
 */
export function useImeSafeField<T extends Field>(value: string, onChange: (value: string) => void) {
  const ref = useRef<T>(null);
  const [initial] = useState(value);
  const known = useRef(value);
  // Put in by hand once, not as React's default value: React writes a default
  // into the element again at every render, which for a long chapter is a
  // copy of the whole text per keystroke.
  useLayoutEffect(() => {
    if (ref.current) ref.current.value = initial;
  }, [initial]);
  const composing = useRef(false);
  const report = useRef(onChange);
  useLayoutEffect(() => {
    report.current = onChange;
  });

  const emit = useCallback(() => {
    const field = ref.current;
    if (!field || field.value === known.current) return;
    known.current = field.value;
    report.current(field.value);
  }, []);

  useLayoutEffect(() => {
    const field = ref.current;
    if (!field || value === known.current) return;
    known.current = value;
    // A change from outside during a composition would cut it; the user's
    // committed text is reported when the composition ends and wins.
    if (composing.current || field.value === value) return;
    const focused = document.activeElement === field;
    const { selectionStart, selectionEnd } = field;
    field.value = value;
    if (focused && selectionStart !== null && selectionEnd !== null) {
      field.setSelectionRange(Math.min(selectionStart, value.length), Math.min(selectionEnd, value.length));
    }
  }, [value]);

  // A field removed in the middle of a composition still reports what it held.
  useLayoutEffect(() => {
    const field = ref.current;
    return () => {
      if (field && field.value !== known.current) report.current(field.value);
    };
  }, []);

  // The same handlers at every render, so that a field rendered through
  // QuietTextArea is left alone by re-renders.
  const [handlers] = useState(() => ({
    onInput: (event: { nativeEvent: Event }) => {
      const composingNow = composing.current || (event.nativeEvent as InputEvent).isComposing;
      if (!composingNow) emit();
    },
    onCompositionStart: () => {
      composing.current = true;
    },
    onCompositionEnd: () => {
      composing.current = false;
      emit();
    },
  }));

  return {
    ref,
    ...handlers,
    /** Reports the field's text now; for edits made by code, such as an inserted snippet. */
    emit,
  };
}
