import { memo, type InputHTMLAttributes, type Ref, type TextareaHTMLAttributes } from 'react';
import { useImeSafeField } from './chapters/useImeSafeField';

/**
 * A textarea that renders again only when one of its props changes. React
 * resets a textarea's default text at every update of the element, and the
 * browser answers that by reading the whole text back, so a long text must
 * not be updated per keystroke; the field keeps its own text (see
 * useImeSafeField) and needs no update to show what was typed.
 */
export const QuietTextArea = memo(function QuietTextArea(props: TextareaHTMLAttributes<HTMLTextAreaElement> & { ref?: Ref<HTMLTextAreaElement> }) {
  return <textarea {...props} />;
});

type Common = { value: string; onText: (value: string) => void };

/** A multi-line box that input methods can type into safely (see useImeSafeField). */
export function ImeTextArea({ value, onText, ...rest }: Common & Omit<TextareaHTMLAttributes<HTMLTextAreaElement>, 'value' | 'defaultValue'>) {
  const { emit: _emit, ...field } = useImeSafeField<HTMLTextAreaElement>(value, onText);
  return <QuietTextArea {...rest} {...field} />;
}

/** A one-line field that input methods can type into safely. */
export function ImeInput({ value, onText, ...rest }: Common & Omit<InputHTMLAttributes<HTMLInputElement>, 'value' | 'defaultValue'>) {
  const { emit: _emit, ...field } = useImeSafeField<HTMLInputElement>(value, onText);
  return <input {...rest} {...field} />;
}
