import type { WriterOperation } from '../../services';

export type WriterKind = 'novel' | 'script';

export type AssistOperation = Extract<WriterOperation, 'continue' | 'polish' | 'summary' | 'outline' | 'breakdown'>;

/** Everything that differs between the novel and the script page. */
export interface WriterTexts {
  projectType: '小说' | '剧本';
  title: string;
  subtitle: string;
  aiButton: string;
  listHead: string;
  rhythm: string;
  outlineCard: string;
  outlinePlaceholder: string;
  quickStartHeading: string;
  quickStartLine: string;
  ideaPlaceholder: string;
  noProject: string;
  unit: '章' | '场';
  assistOptions: { value: AssistOperation; label: string }[];
}

const SHARED_ASSISTS: WriterTexts['assistOptions'] = [
  { value: 'continue', label: '续写下一段' },
  { value: 'polish', label: '润色本章' },
];

export const WRITER_TEXTS: Record<WriterKind, WriterTexts> = {
  novel: {
    projectType: '小说',
    title: '长篇小说',
    subtitle: '章节管理、长文续写与一致性创作。',
    aiButton: 'AI 写作',
    listHead: '章节',
    rhythm: '每章至少完成一次关系变化或线索推进，结尾留下具体悬念。',
    outlineCard: '章节大纲',
    outlinePlaceholder: '每章目标、冲突、转折、钩子…',
    quickStartHeading: '先生成可审阅的长篇规划',
    quickStartLine: '先确定人物、故事线和章节目标，再生成正文，避免写到中途跑偏。',
    ideaPlaceholder: '例如：一个能听见旧物记忆的修复师，在暴雨夜发现父亲失踪的真相……',
    noProject: '请先在项目空间创建小说项目',
    unit: '章',
    assistOptions: [...SHARED_ASSISTS, { value: 'summary', label: '生成章节摘要' }, { value: 'outline', label: '规划后续大纲' }],
  },
  script: {
    projectType: '剧本',
    title: '漫剧剧本',
    subtitle: '按场景组织动作、对白与分镜提示。',
    aiButton: 'AI 改编',
    listHead: '场次',
    rhythm: '每场至少有一个可见动作变化，结尾用画面或对白留下钩子。',
    outlineCard: '分场计划',
    outlinePlaceholder: '场次目标、角色、动作、镜头和场尾钩子…',
    quickStartHeading: '先生成可执行的漫剧制作规划',
    quickStartLine: '先确定角色、场景、分场和镜头，再生成剧本，避免只有一段普通文本。',
    ideaPlaceholder: '例如：落魄外卖员捡到能预知死亡的手机，第一单竟然是自己……',
    noProject: '请先在项目空间创建剧本项目',
    unit: '场',
    assistOptions: [...SHARED_ASSISTS, { value: 'breakdown', label: '拆解场次表' }],
  },
};
