// Turns any failure into one Chinese sentence a user can act on. The
// service's own messages are already written for users and pass unchanged;
// what the browser or the platform says (in English, or as a bare status)
// is replaced or completed here.

export const STORAGE_FULL_MESSAGE = '本机存储空间已满，更改未能保存到本机。请清理浏览器或系统的存储空间后重试。';
const RETRY_HINT = '请稍后重试。';
const CONNECTION_HINT = '请检查网络连接，或确认创作服务已启动后重试。';
const UNKNOWN_FAILURE = '操作未能完成，请稍后重试。';

const HAN = /\p{Script=Han}/u;
const BARE_STATUS = /^请求失败 \d+$/;

function isStorageFull(error: unknown): boolean {
  const name = (error as { name?: unknown } | null)?.name;
  return name === 'QuotaExceededError' || name === 'NS_ERROR_DOM_QUOTA_REACHED';
}

export function userMessage(error: unknown): string {
  if (isStorageFull(error)) return STORAGE_FULL_MESSAGE;
  const text = (error instanceof Error ? error.message : typeof error === 'string' ? error : '').trim();
  if (BARE_STATUS.test(text)) return `${text}，${RETRY_HINT}`;
  // Connection failures name the service in Chinese and then quote the
  // browser's own reason, which is English and of no use to the user.
  if (text.startsWith('无法连接')) {
    const colon = text.indexOf('：');
    const reason = colon >= 0 ? text.slice(colon + 1) : '';
    if (!HAN.test(reason)) return `${colon >= 0 ? text.slice(0, colon) : text}：${CONNECTION_HINT}`;
  }
  return HAN.test(text) ? text : UNKNOWN_FAILURE;
}
