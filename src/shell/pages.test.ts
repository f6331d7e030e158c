import { describe, expect, test } from 'vitest';
import type { Project, ProjectType } from '../types';
import { NO_PROJECT_NOTICE, navigationNotice, pageForProjectType, projectSupportsPage, type Page } from './pages';

const project = (type: ProjectType): Project => ({ id: 'p1', name: '测试', type, updatedAt: '刚刚', progress: 0 });

describe('navigation guard', () => {
  test.each<[Page, ProjectType | null, string | null]>([
    ['canvas', null, NO_PROJECT_NOTICE],
    ['novel', null, NO_PROJECT_NOTICE],
    ['script', null, NO_PROJECT_NOTICE],
    ['canvas', '小说', '当前项目类型为“小说”，请新建或切换到“漫剧”项目后再进入。'],
    ['novel', '剧本', '当前项目类型为“剧本”，请新建或切换到“小说”项目后再进入。'],
    ['script', '漫剧', '当前项目类型为“漫剧”，请新建或切换到“漫剧剧本”项目后再进入。'],
    ['canvas', '漫剧', null],
    ['novel', '小说', null],
    ['script', '剧本', null],
    ['home', null, null],
    ['image', null, null],
    ['video', '小说', null],
    ['chat', null, null],
    ['account', '剧本', null],
    ['settings', null, null],
  ])('%s with a %s project', (page, type, notice) => {
    expect(navigationNotice(page, type ? project(type) : undefined)).toBe(notice);
  });

  test('projectSupportsPage accepts any page without a project and non-project pages for any type', () => {
    expect(projectSupportsPage(null, 'canvas')).toBe(true);
    expect(projectSupportsPage(project('小说'), 'image')).toBe(true);
    expect(projectSupportsPage(project('小说'), 'canvas')).toBe(false);
  });

  test.each([
    ['小说', 'novel'],
    ['剧本', 'script'],
    ['漫剧', 'canvas'],
    ['其他', 'canvas'],
  ])('a %s project opens on %s', (type, page) => {
    expect(pageForProjectType(type)).toBe(page);
  });
});
