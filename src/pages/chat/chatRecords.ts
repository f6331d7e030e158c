export type ChatRole = 'user' | 'assistant';

export interface ChatEntry {
  id: string;
  role: ChatRole;
  text: string;
  /** Why an answer broke off before the model finished it; shown under its text. */
  incomplete?: string;
}

export interface ChatSession {
  id: string;
  title: string;
  /** ISO 8601 time of the last change. */
  updatedAt: string;
  messages: ChatEntry[];
}

export const NEW_SESSION_TITLE = '新对话';
export const BRANCH_SUFFIX = ' · 分支';
/** The id of the answer entry while its text is still arriving. */
export const STREAMING_ENTRY_ID = 'streaming';
export const FAILED_ANSWER_PREFIX = '服务连接失败：';
/** Titles taken from a first question keep this many UTF-16 code units. */
export const TITLE_LENGTH = 24;

export const defaultChatMessage: ChatEntry = {
  id: 'welcome',
  role: 'assistant',
  text: '你好，我是Tovani全能创作助手。你可以直接说一句话，例如“把一个失忆女刑警追查旧案的想法写成第一集”，我会先补齐设定，再给你可直接使用的结果。',
};

export const chatSystemPrompt = [
  '你是“Tovani”的全能创作助手，既懂日常问答，也懂中文小说、漫剧剧本、分镜和影视制作。',
  '先判断用户真正想完成的任务，再直接给出可以使用的结果；信息不足时做合理补全，不要反复追问，也不要把答案写成空泛的教程。',
  '涉及故事创作时，必须保持人物姓名、身份、目标、时间线和因果一致；每一段都要推动事件、关系或悬念。涉及剧本时使用可拍摄的场次、动作、对白和镜头语言。用户要求改写时保留原意并明确改动结果。',
  '默认使用简洁清晰的中文，按需要使用标题、清单或表格；不要输出“作为 AI”“我无法”等元话语，不要解释你正在如何思考。',
].join('\n');

export const QUICK_PROMPTS = [
  '把这个想法扩写成三幕故事：',
  '帮我设计一组有缺点、有欲望、有秘密的人物：',
  '把下面内容改成可拍摄的漫剧分镜：',
  '检查这段剧情的人物动机和因果，直接给出修订稿：',
];

export function newSession(id: string, now: string): ChatSession {
  return { id, title: NEW_SESSION_TITLE, updatedAt: now, messages: [defaultChatMessage] };
}
