import { expect, it } from 'vitest';
import { normalizeCrowdForm } from './crowdForm';

it.each([
  ['defaults', ['3', '3', '1.2'], { rows: 3, columns: 3, spacing: 1.2 }],
  ['20 rows become 12', ['20', '2', '1'], { rows: 12, columns: 2, spacing: 1 }],
  ['letters as spacing give 1.2', ['2', '2', 'abc'], { rows: 2, columns: 2, spacing: 1.2 }],
  ['empty sides give 1, fractions round', ['', '2.6', '0.01'], { rows: 1, columns: 3, spacing: 0.1 }],
  ['spacing clamps and keeps two decimals', ['0', '-4', '12.345'], { rows: 1, columns: 1, spacing: 10 }],
  ['spacing rounds to two decimals', ['1', '1', '2.345'], { rows: 1, columns: 1, spacing: 2.35 }],
])('%s', (_, [rows, columns, spacing], form) => {
  expect(normalizeCrowdForm(rows, columns, spacing)).toEqual(form);
});
