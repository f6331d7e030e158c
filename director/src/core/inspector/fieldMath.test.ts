import { describe, expect, it } from 'vitest';
import { committedValue, decimalsOf, draggedValue, steppedValue } from './fieldMath';

describe('axis handles', () => {
  it.each([
    ['35 px right with step 1 adds 4', 2, 35, { step: 1 }, 6],
    ['14 px left with step 1 takes 1', 0, -14, { step: 1 }, -1],
    ['the start value decimals are kept', 0.125, 20, { step: 0.1 }, 0.325],
    ['no float noise at step 0.1', 0.1, 20, { step: 0.1 }, 0.3],
    ['kept inside the range', 2.9, 300, { min: 0.2, max: 3, step: 0.01 }, 3],
    ['at most six decimals', 1.23456789, 10, { step: 0.01 }, 1.244568],
  ])('%s', (_, start, dx, range, value) => {
    expect(draggedValue(start, dx, range)).toBe(value);
  });

  it('steps by one from the keyboard', () => {
    expect([steppedValue(1, 1, { step: 0.01 }), steppedValue(0, -1, { step: 1, min: 0 })]).toEqual([1.01, 0]);
  });

  it('counts decimals in exponent notation', () => {
    expect([decimalsOf(1e-7), decimalsOf(2), decimalsOf(0.25)]).toEqual([7, 0, 2]);
  });
});

describe('typed values of clamped fields', () => {
  it.each([
    ['in range', '1.5', 1, 1.5],
    ['above', '9', 1, 3],
    ['below', '0', 1, 0.1],
    ['not a number', 'abc', 1.2, 1.2],
    ['empty', '', 0.7, 0.7],
  ])('%s', (_, typed, previous, value) => {
    expect(committedValue(typed, previous, { min: 0.1, max: 3 })).toBe(value);
  });
});
