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
