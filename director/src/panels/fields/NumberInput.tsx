import { useState } from 'react';

interface NumberInputProps {
  label: string;
  value: number;
  step: number;
  min?: number;
  max?: number;
  /** Called for every keystroke that reads as a number. */
  onValue(value: number): void;
  /** Called when the field loses focus, with what was typed last. */
  onCommit?(typed: string): void;
  onFocus?(): void;
  onBlur?(): void;
  disabled?: boolean;
}

/**
 * A number field that edits live but lets the user type freely: what is typed stays as typed
 * while the field has focus (so "1." or "-" do not jump back), and shows the value again on blur.
 */
export function NumberInput({ label, value, step, min, max, onValue, onCommit, onFocus, onBlur, disabled }: NumberInputProps) {
  const [draft, setDraft] = useState<string | null>(null);
  return (
    <input
      type="number"
      aria-label={label}
      step={step}
      min={min}
      max={max}
      disabled={disabled}
      value={draft ?? String(value)}
      onFocus={(event) => {
        setDraft(event.currentTarget.value);
        onFocus?.();
      }}
      onChange={(event) => {
        const text = event.currentTarget.value;
        setDraft(text);
        const typed = Number.parseFloat(text);
        if (Number.isFinite(typed)) onValue(typed);
      }}
      onBlur={(event) => {
        onCommit?.(event.currentTarget.value);
        setDraft(null);
        onBlur?.();
      }}
    />
  );
}
