import type { Choice } from './labOptions';

interface SelectFieldProps<Value extends string | number> {
  label: string;
  value: Value;
  choices: ReadonlyArray<Choice<Value>>;
  onChange: (value: Value) => void;
}

/** A labelled choice list whose values keep their type (numbers stay numbers). */
export function SelectField<Value extends string | number>({ label, value, choices, onChange }: SelectFieldProps<Value>) {
  return (
    <label className="lab-field">
      <span>{label}</span>
      <select
        value={String(value)}
        onChange={(event) => {
          const chosen = choices.find((choice) => String(choice.value) === event.target.value);
          if (chosen) onChange(chosen.value);
        }}
      >
        {choices.map((choice) => (
          <option key={String(choice.value)} value={String(choice.value)}>
            {choice.label}
          </option>
        ))}
      </select>
    </label>
  );
}
