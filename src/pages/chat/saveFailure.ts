import { STORAGE_FULL_MESSAGE, userMessage } from '../../util/failureText';

const STORE_FULL = '本机存储空间已满，对话未能保存到本机。请删除不需要的对话或清理存储空间后重新保存；离开页面前可先导出对话。';
const NOT_SAVED = '对话未能保存到本机，请稍后重新保存；离开页面前可先导出对话。';

/** The one message shown while the sessions on the page are newer than the stored ones. */
export function saveFailureText(failure: unknown): string {
  return userMessage(failure) === STORAGE_FULL_MESSAGE ? STORE_FULL : NOT_SAVED;
}
