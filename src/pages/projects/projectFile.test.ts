import { describe, expect, test } from 'vitest';
import { projectFileName, projectFileText } from './projectFile';
import { listedProjects, matchingProjects } from './projectEntries';

describe('project file name', () => {
  test.each([
    ['深海第七区', '深海第七区.tovani'],
    ['a\\b/c:d*e?f"g<h>i|j', 'a_b_c_d_e_f_g_h_i_j.tovani'],
    ['::?*', '____.tovani'],
    ['  空格 留着 ', '  空格 留着 .tovani'],
    ['v1.0 (final) #2 & 草稿', 'v1.0 (final) #2 & 草稿.tovani'],
    ['', '.tovani'],
  ])('%j', (name, fileName) => {
    expect(projectFileName(name)).toBe(fileName);
  });

  test('the file holds the export document as compact JSON', () => {
    expect(projectFileText({ name: '雾城', nodes: [1, 2] })).toBe('{"name":"雾城","nodes":[1,2]}');
  });
});

describe('project entries', () => {
  test('listed times are shown the Chinese way; "刚刚" stays only where asked to', () => {
    const entries = [
      { id: 'copy', name: '港口', type: '漫剧' as const, progress: 0, updatedAt: '2026-03-04T05:06:07Z' },
      { id: 'old', name: '港口', type: '漫剧' as const, progress: 0, updatedAt: '2026-03-01T00:00:00Z' },
    ];
    const shown = [
      { ...entries[0], updatedAt: '刚刚' },
      { ...entries[1], updatedAt: '2026/3/1 00:00:00' },
    ];
    const local = (iso: string) => new Date(iso).toLocaleString('zh-CN', { hour12: false });
    expect(listedProjects(entries, shown, true).map((p) => p.updatedAt)).toEqual(['刚刚', local('2026-03-01T00:00:00Z')]);
    expect(listedProjects(entries, shown, false).map((p) => p.updatedAt)).toEqual([local('2026-03-04T05:06:07Z'), local('2026-03-01T00:00:00Z')]);
  });

  test('search keeps projects whose name contains the text, ignoring case and blanks', () => {
    const projects = ['Deep Sea', '雾城旧事', 'deeper'].map((name, index) => ({
      id: String(index),
      name,
      type: '漫剧' as const,
      updatedAt: '',
      progress: 0,
    }));
    expect(matchingProjects(projects, ' DEEP ').map((p) => p.name)).toEqual(['Deep Sea', 'deeper']);
    expect(matchingProjects(projects, '城').map((p) => p.name)).toEqual(['雾城旧事']);
    expect(matchingProjects(projects, '   ')).toHaveLength(3);
  });
});
