import type { GenerationTask } from './tasks';

/** A task as the service lists it, running unless told otherwise. */
export function task(id: string, fields: Partial<GenerationTask> = {}): GenerationTask {
  return {
    id,
    kind: 'image',
    model: 'gpt-image-1',
    prompt: `提示词 ${id}`,
    status: 'running',
    progress: 10,
    result: null,
    createdAt: '2024-05-01T10:00:00Z',
    updatedAt: '2024-05-01T10:00:00Z',
    ...fields,
  };
}
