import { describe, expect, test } from 'vitest';
import { ApiRequestError } from '../api/transport';
import { STORAGE_FULL_MESSAGE, userMessage } from './failureText';

describe('user-facing failure text', () => {
  test.each<[string, unknown, string]>([
    ['a service message passes unchanged', new ApiRequestError('邮箱或密码错误', 401), '邮箱或密码错误'],
    ['a bare status says what to do', new ApiRequestError('请求失败 502', 502), '请求失败 502，请稍后重试。'],
    [
      'the browser reason of a connection failure is replaced',
      new Error('无法连接云端服务 http://127.0.0.1:3210：Failed to fetch'),
      '无法连接云端服务 http://127.0.0.1:3210：请检查网络连接，或确认创作服务已启动后重试。',
    ],
    ['the short connection message too', new Error('无法连接服务：Load failed'), '无法连接服务：请检查网络连接，或确认创作服务已启动后重试。'],
    ['a Chinese reason after the colon stays', new Error('无法连接云端服务 x：中转超时'), '无法连接云端服务 x：中转超时'],
    ['a full store', new DOMException("Setting the value of 'tovani-studio-v1' exceeded the quota.", 'QuotaExceededError'), STORAGE_FULL_MESSAGE],
    ['an English message is not shown', new SyntaxError('Unexpected token o in JSON at position 1'), '操作未能完成，请稍后重试。'],
    ['a thrown text', '任务已取消', '任务已取消'],
    ['nothing useful', undefined, '操作未能完成，请稍后重试。'],
  ])('%s', (_, error, expected) => {
    expect(userMessage(error)).toBe(expected);
  });
});
