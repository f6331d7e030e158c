const SOURCES: Record<string, string> = {
  manual: '手动保存',
  plan: '规划确认',
  restore: '恢复版本',
  polish: 'AI 润色',
  continue: 'AI 续写',
  create: 'AI 生成首稿',
};

/** What made a version, in words; an unknown source shows as it came. */
export function versionSource(source: string): string {
  return SOURCES[source] ?? source;
}
