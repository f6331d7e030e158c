import { expect, test } from 'vitest';
import { createContextBudget, type ContextHolder } from './contextBudget';

test('beyond the limit the least recently used holder gives its context back, once', () => {
  const budget = createContextBudget(2);
  const released: string[] = [];
  const holder = (name: string): ContextHolder => ({ release: () => released.push(name) });
  const [a, b, c] = [holder('a'), holder('b'), holder('c')];
  budget.acquire(a);
  budget.acquire(b);
  budget.acquire(a); // used again: b is now the oldest
  budget.acquire(c);
  expect(released).toEqual(['b']);
  expect([budget.holds(a), budget.holds(b), budget.holds(c), budget.count()]).toEqual([true, false, true, 2]);
  budget.drop(a);
  budget.acquire(b);
  expect(released).toEqual(['b']);
  expect(budget.count()).toBe(2);
});

test('a holder that only asks for a free context waits on its still when none is free', () => {
  const budget = createContextBudget(1);
  const released: string[] = [];
  const first: ContextHolder = { release: () => released.push('first') };
  const second: ContextHolder = { release: () => released.push('second') };
  expect(budget.tryAcquire(first)).toBe(true);
  expect(budget.tryAcquire(second)).toBe(false);
  expect(released).toEqual([]);
  budget.acquire(second);
  expect(released).toEqual(['first']);
});
