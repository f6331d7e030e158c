import { useCallback, useImperativeHandle, useRef, type Ref } from 'react';
import { QuietTextArea } from '../ImeTextField';
import { insertText } from '../script/scriptTools';
import { useImeSafeField } from './useImeSafeField';

export interface TextBoxHandle {
  /** Puts text at the caret (in place of the selection; at the end when the box never had the caret). */
  insert(text: string): void;
}

interface ChapterTextBoxProps {
  value: string;
  readOnly: boolean;
  onText: (value: string) => void;
  handle: Ref<TextBoxHandle>;
}

// Beyond this length the browser's spell checker, which goes over the whole
// text at every keystroke, costs more than a frame; it has nothing to offer
// Chinese prose anyway.
const SPELL_CHECK_UP_TO = 20_000;

export function ChapterTextBox({ value, readOnly, onText, handle }: ChapterTextBoxProps) {
  const field = useImeSafeField<HTMLTextAreaElement>(value, onText);
  const hadCaret = useRef(false);

  useImperativeHandle(handle, () => ({
    insert(text) {
      const box = field.ref.current;
      if (!box || box.readOnly) return;
      const end = box.value.length;
      const [start, stop] = hadCaret.current ? [box.selectionStart, box.selectionEnd] : [end, end];
      box.focus();
      box.setSelectionRange(start, stop);
      // The browser's own insertion keeps the user's undo history; where it is
      // refused, the text is put in by hand.
      if (!document.execCommand('insertText', false, text)) {
        const inserted = insertText(box.value, start, stop, text);
        box.value = inserted.value;
        box.setSelectionRange(inserted.caret, inserted.caret);
      }
      field.emit();
    },
  }));

  const onFocus = useCallback(() => {
    hadCaret.current = true;
  }, []);

  const { emit: _emit, ...props } = field;
  return (
    <QuietTextArea
      {...props}
      className="chapter-text"
      aria-label="正文"
      placeholder="从这里开始写作…"
      readOnly={readOnly}
      spellCheck={value.length <= SPELL_CHECK_UP_TO}
      onFocus={onFocus}
    />
  );
}
