import { useRef, useState, type KeyboardEvent, type PointerEvent as ReactPointerEvent } from 'react';
import type { Vec3 } from '../../core/math/vec3';
import { clampTo, committedValue, draggedValue, steppedValue, type FieldRange } from '../../core/inspector/fieldMath';
import { useDesk } from '../../frame/deskContext';
import { useUndoBatch } from '../useUndoBatch';
import { NumberInput } from './NumberInput';

const AXES = ['X', 'Y', 'Z'] as const;

/** One undo step per visit or drag of a field. */
function useFieldBatch() {
  return useUndoBatch(useDesk().editor);
}

/** A labelled row of the inspector. */
export function FieldRow({ label, children }: { label: string; children: React.ReactNode }) {
  return (
    <div className="field-row">
      <span className="field-label">{label}</span>
      <div className="field-controls">{children}</div>
    </div>
  );
}

export function TextField({ label, name, value, onValue }: { label: string; name: string; value: string; onValue(value: string): void }) {
  const batch = useFieldBatch();
  return (
    <FieldRow label={label}>
      <input type="text" aria-label={name} value={value} onFocus={batch.open} onBlur={batch.close} onChange={(e) => onValue(e.currentTarget.value)} />
    </FieldRow>
  );
}

/** The axis letter as a drag handle: one step per 10 px from the press, arrows step by one. */
function AxisHandle({ name, axis, value, range, onValue }: { name: string; axis: string; value: number; range: FieldRange; onValue(value: number): void }) {
  const batch = useFieldBatch();
  const drag = useRef<{ x: number; start: number } | null>(null);
  const onPointerDown = (event: ReactPointerEvent<HTMLSpanElement>) => {
    if (event.button !== 0) return;
    event.preventDefault();
    event.currentTarget.setPointerCapture(event.pointerId);
    drag.current = { x: event.clientX, start: value };
    batch.openUntilRelease();
  };
  const onPointerMove = (event: ReactPointerEvent<HTMLSpanElement>) => {
    if (!drag.current) return;
    const next = draggedValue(drag.current.start, event.clientX - drag.current.x, range);
    if (next !== value) onValue(next);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLSpanElement>) => {
    if (event.key !== 'ArrowUp' && event.key !== 'ArrowDown') return;
    event.preventDefault();
    onValue(steppedValue(value, event.key === 'ArrowUp' ? 1 : -1, range));
  };
  return (
    <span
      className="axis-handle"
      role="slider"
      tabIndex={0}
      aria-label={`${name} 拖动调整`}
      aria-valuenow={value}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={() => (drag.current = null)}
      onPointerCancel={() => (drag.current = null)}
      onKeyDown={onKeyDown}
    >
      {axis}
    </span>
  );
}

/** Three numbers for a vector; changing one axis passes the whole vector on. Locked axes only show their value. */
export function VectorField({
  label,
  name,
  value,
  range,
  onValue,
  lockedAxes = [],
}: {
  label: string;
  name: string;
  value: Vec3;
  range: FieldRange;
  onValue(value: Vec3): void;
  lockedAxes?: readonly number[];
}) {
  const batch = useFieldBatch();
  const set = (axis: number, component: number) => onValue(value.map((v, i) => (i === axis ? component : v)) as Vec3);
  return (
    <FieldRow label={label}>
      <div className="vector-field">
        {AXES.map((axis, i) => (
          <label key={axis} className="axis-field">
            {lockedAxes.includes(i) ? (
              <span className="axis-handle">{axis}</span>
            ) : (
              <AxisHandle name={`${name} ${axis}`} axis={axis} value={value[i]} range={range} onValue={(v) => set(i, v)} />
            )}
            <NumberInput
              label={`${name} ${axis}`}
              value={value[i]}
              step={range.step}
              disabled={lockedAxes.includes(i)}
              onValue={(v) => set(i, v)}
              onFocus={batch.open}
              onBlur={batch.close}
            />
          </label>
        ))}
      </div>
    </FieldRow>
  );
}

/**
 * A slider with its number. A typed number outside the range comes back into it on blur
 * (and a non-number keeps the old value) unless `typedAsIs` lets the number apply as typed.
 */
export function SliderField({
  label,
  name,
  sliderName,
  value,
  range,
  onValue,
  typedAsIs = false,
}: {
  label: string;
  name: string;
  sliderName: string;
  value: number;
  range: Required<FieldRange>;
  onValue(value: number): void;
  typedAsIs?: boolean;
}) {
  const batch = useFieldBatch();
  return (
    <FieldRow label={label}>
      <div className="slider-field">
        <input
          type="range"
          aria-label={sliderName}
          min={range.min}
          max={range.max}
          step={range.step}
          value={clampTo(value, range)}
          onPointerDown={batch.openUntilRelease}
          onChange={(event) => onValue(event.currentTarget.valueAsNumber)}
        />
        <NumberInput
          label={name}
          value={value}
          step={range.step}
          min={range.min}
          max={range.max}
          onValue={onValue}
          onCommit={(typed) => {
            if (typedAsIs) return;
            const committed = committedValue(typed, value, range);
            if (committed !== value) onValue(committed);
          }}
          onFocus={batch.open}
          onBlur={batch.close}
        />
      </div>
    </FieldRow>
  );
}

const HEX = /^#[0-9a-fA-F]{6}$/;

/** A colour swatch with its hex text; only complete "#rrggbb" texts are applied. */
export function ColorField({ label, name, value, onValue }: { label: string; name: string; value: string; onValue(value: string): void }) {
  const batch = useFieldBatch();
  return (
    <FieldRow label={label}>
      <div className="color-field">
        <input type="color" aria-label={name} value={HEX.test(value) ? value.toLowerCase() : '#000000'} onFocus={batch.open} onBlur={batch.close} onChange={(e) => onValue(e.currentTarget.value)} />
        <HexInput name={`${name} HEX`} value={value} onValue={onValue} onFocus={batch.open} onBlur={batch.close} />
      </div>
    </FieldRow>
  );
}

function HexInput({ name, value, onValue, onFocus, onBlur }: { name: string; value: string; onValue(value: string): void; onFocus(): void; onBlur(): void }) {
  // What is typed stays while the field has focus; a half-typed colour is not applied.
  const [draft, setDraft] = useState<string | null>(null);
  return (
    <input
      type="text"
      aria-label={name}
      value={draft ?? value}
      maxLength={7}
      onFocus={(event) => {
        setDraft(event.currentTarget.value);
        onFocus();
      }}
      onBlur={() => {
        setDraft(null);
        onBlur();
      }}
      onChange={(event) => {
        const text = event.currentTarget.value;
        setDraft(text);
        if (HEX.test(text.trim())) onValue(text.trim());
      }}
    />
  );
}

export function Switch({ label, checked, onToggle }: { label: string; checked: boolean; onToggle(): void }) {
  return (
    <button type="button" role="switch" className="switch" aria-checked={checked} aria-label={label} onClick={onToggle}>
      <span className="switch-label">{label}</span>
      <span className="switch-track" aria-hidden>
        <span className="switch-thumb" />
      </span>
    </button>
  );
}
