import { beforeEach, describe, expect, test, vi } from 'vitest';
import { createStudioStore } from '../../store/createStudioStore';
import { deferredWrites } from '../../store/deferredWrites';
import { providerDefaults } from '../../store/studioRecord';

// A device whose storage is full: every write of the studio record fails.
const studio = vi.hoisted(() => ({ storageFull: false }));
vi.mock('../../store/studio', () => ({
  useStudio: createStudioStore(
    {
      getItem: () => null,
      setItem: () => {
        if (studio.storageFull) throw new DOMException('exceeded the quota', 'QuotaExceededError');
      },
    },
    providerDefaults('https://api.example.com/v1'),
    deferredWrites(() => () => {}),
  ),
}));

const { useStudio } = await import('../../store/studio');
const { adoptProject, chooseProject } = await import('./adoptProject');

const listed = { id: 'p1', name: '旧作', type: '小说' as const, updatedAt: '2026/3/1 00:00:00', progress: 40 };

beforeEach(() => {
  studio.storageFull = false;
  useStudio.getState().setProjects([listed]);
  useStudio.getState().setCurrentProject('p1');
});

describe('taking a new project into the list', () => {
  test.each([false, true])('with the storage full: %s, the project is first, "刚刚" and current', (full) => {
    studio.storageFull = full;
    const { project, storageError } = adoptProject({ id: 'p2', name: '新作', type: '漫剧', progress: 0, updatedAt: '2026-03-04T00:00:00Z' });
    expect(project).toEqual({ id: 'p2', name: '新作', type: '漫剧', progress: 0, updatedAt: '刚刚' });
    expect(useStudio.getState().projects.map((p) => p.id)).toEqual(['p2', 'p1']);
    expect(useStudio.getState().currentProjectId).toBe('p2');
    expect((storageError as DOMException | null)?.name ?? null).toBe(full ? 'QuotaExceededError' : null);
  });

  test('choosing a listed project reports a storage failure after taking effect', () => {
    const other = { ...listed, id: 'p3', name: '另一部' };
    useStudio.getState().setProjects([listed, other]);
    studio.storageFull = true;
    expect((chooseProject(other) as DOMException).name).toBe('QuotaExceededError');
    expect(useStudio.getState().currentProjectId).toBe('p3');
  });
});
