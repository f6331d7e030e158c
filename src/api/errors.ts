function nonEmptyText(value: unknown): string {
  return typeof value === 'string' && value !== '' ? value : '';
}

/** The one message shown for a failed answer: the service's own words when it sent any. */
export function failureMessage(status: number, decoded: unknown): string {
  const body = (decoded && typeof decoded === 'object' ? decoded : {}) as { error?: unknown; message?: unknown };
  const error = body.error && typeof body.error === 'object' ? (body.error as { message?: unknown }) : {};
  return nonEmptyText(error.message) || nonEmptyText(body.message) || `请求失败 ${status}`;
}

/** Decodes a whole answer body; an empty or non-JSON body reads as an empty object. */
export function decodeBody(text: string): unknown {
  if (text === '') return {};
  try {
    return JSON.parse(text);
  } catch {
    return {};
  }
}

export function describeFailure(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
