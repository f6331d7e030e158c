import type { InputHTMLAttributes, TextareaHTMLAttributes } from 'react';
import { useImeSafeField } from './chapters/useImeSafeField';

type Common = { value: string; onText: (value: string) => void };

/** A multi-line box that input methods can type into safely (see useImeSafeField). */
export function ImeTextArea({ value, onText, ...rest }: Common & Omit<TextareaHTMLAttributes<HTMLTextAreaElement>, 'value' | 'defaultValue'>) {
  const { emit: _emit, ...field } = useImeSafeField<HTMLTextAreaElement>(value, onText);
  return <textarea {...rest} {...field} />;
}

/** A one-line field that input methods can type into safely. */
export function ImeInput({ value, onText, ...rest }: Common & Omit<InputHTMLAttributes<HTMLInputElement>, 'value' | 'defaultValue'>) {
  const { emit: _emit, ...field } = useImeSafeField<HTMLInputElement>(value, onText);
  return <input {...rest} {...field} />;
}
