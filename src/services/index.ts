export { classifyModel, MODEL_CATEGORIES, type ModelCategory, type ModelInfo } from './modelCategory';
export { fetchModels } from './models';
export { DEFAULT_CHAT_SYSTEM_PROMPT, generateChat, generateText, streamChat } from './chat';
export {
  createDraftVersion,
  fetchVersion,
  fetchWritingStructure,
  listVersions,
  restoreVersion,
  runWriter,
  saveWritingStructure,
} from './writer';
export { generateMedia } from './media';
export { GenerationCancelledError } from './mediaTask';
export { extractMediaUrls } from './mediaUrls';
export type * from './types';
