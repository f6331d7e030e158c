import type { Project, ProjectType } from '../types';

export type Page = 'home' | 'canvas' | 'image' | 'video' | 'chat' | 'novel' | 'script' | 'account' | 'settings';

export const workspacePages: Page[] = ['home', 'canvas', 'image', 'video', 'chat', 'novel', 'script'];
export const systemPages: Page[] = ['account', 'settings'];

export const pageLabels: Record<Page, string> = {
  home: '项目空间',
  canvas: '无限画布',
  image: '图片生成',
  video: '视频生成',
  chat: 'AI 对话',
  novel: '长篇小说',
  script: '漫剧剧本',
  account: '用户中心',
  settings: '模型设置',
};

type ProjectPage = 'canvas' | 'novel' | 'script';

/** The pages that work on the current project, with the project type each needs. */
const projectPageTypes: Record<ProjectPage, { type: ProjectType; kindLabel: string }> = {
  canvas: { type: '漫剧', kindLabel: '漫剧' },
  novel: { type: '小说', kindLabel: '小说' },
  script: { type: '剧本', kindLabel: '漫剧剧本' },
};

export function isProjectPage(page: Page): page is ProjectPage {
  return page in projectPageTypes;
}

export function projectSupportsPage(project: Project | null | undefined, page: Page): boolean {
  if (!project || !isProjectPage(page)) return true;
  return project.type === projectPageTypes[page].type;
}

export const NO_PROJECT_NOTICE = '请先在项目空间新建或导入项目，再进入这个工作区。';

/** Why a page cannot be shown for this project, or null when it can. */
export function navigationNotice(page: Page, project: Project | undefined): string | null {
  if (!isProjectPage(page)) return null;
  if (!project) return NO_PROJECT_NOTICE;
  if (projectSupportsPage(project, page)) return null;
  return `当前项目类型为“${project.type}”，请新建或切换到“${projectPageTypes[page].kindLabel}”项目后再进入。`;
}

/** Opening a project always leads to the workspace of its type. */
export function pageForProjectType(type: string): Page {
  if (type === '小说') return 'novel';
  if (type === '剧本') return 'script';
  return 'canvas';
}
