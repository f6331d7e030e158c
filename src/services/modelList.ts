import { classifyModel, type ModelInfo } from './modelCategory';

export const MODEL_LIST_SHAPE_ERROR = '接口未返回 OpenAI 格式的模型列表';

function modelFromRow(row: unknown): ModelInfo {
  if (typeof row === 'string') return { id: row, category: classifyModel(row) };
  const record = (row ?? {}) as { id?: unknown; owned_by?: unknown };
  const id = typeof record.id === 'string' ? record.id : '';
  const ownedBy = typeof record.owned_by === 'string' ? record.owned_by : undefined;
  return { id, ownedBy, category: classifyModel(id, ownedBy) };
}

/** Reads a model listing (bare array or `{ data }`) into sorted models; duplicates are kept. */
export function parseModelList(answer: unknown): ModelInfo[] {
  const rows = Array.isArray(answer) ? answer : (answer as { data?: unknown } | null)?.data;
  if (!Array.isArray(rows)) throw new Error(MODEL_LIST_SHAPE_ERROR);
  return rows
    .map(modelFromRow)
    .filter((model) => model.id !== '')
    .sort((left, right) => left.id.localeCompare(right.id));
}
