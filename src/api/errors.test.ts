import { describe, expect, test } from 'vitest';
import { decodeBody, failureMessage } from './errors';

describe('failure message', () => {
  test.each([
    ['the error object message first', { error: { message: '邮箱或密码错误' }, message: '其他' }, '邮箱或密码错误'],
    ['a top-level message next', { message: '服务繁忙' }, '服务繁忙'],
    ['an empty error message falls through', { error: { message: '' }, message: '服务繁忙' }, '服务繁忙'],
    ['an error given as text falls through', { error: 'boom', message: '服务繁忙' }, '服务繁忙'],
    ['a non-text message is ignored', { message: 42 }, '请求失败 500'],
    ['an empty object', {}, '请求失败 500'],
    ['JSON null', null, '请求失败 500'],
    ['an array', [1, 2], '请求失败 500'],
  ])('%s', (_, decoded, message) => {
    expect(failureMessage(500, decoded)).toBe(message);
  });

  test.each([
    ['', {}],
    ['<html>502 Bad Gateway</html>', {}],
    ['{"ok":true}', { ok: true }],
    ['[1,2]', [1, 2]],
  ])('decodes %j', (text, value) => {
    expect(decodeBody(text)).toEqual(value);
  });
});
