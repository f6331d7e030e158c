import { userMessage } from '../../../util/failureText';
import { noteFromCreative, readCreative, type CreativeTexts } from '../coWriter/coWriterRules';
import type { WriterKind } from '../writerKinds';
import type { ModelContext } from './modelContext';
import type { WriterDeps } from './writerDeps';
import type { WriterState } from './writerState';

export interface CreativeActions {
  setCreative(field: keyof CreativeTexts, value: string): void;
  setNote(note: string): void;
  saveCreativeState(): void;
  /** The "保存" of the bible card: the note becomes the bible and everything is sent, quietly. */
  saveNoteAsBible(): void;
}

/** Where the novel page keeps its note on this device. */
export function noteKey(userId: string | undefined, projectId: string): string {
  return `tovani-writer-note-v2:${userId || 'anonymous'}:${projectId}`;
}

export function readStoredNote(deps: WriterDeps, kind: WriterKind, projectId: string): string {
  if (kind !== 'novel' || !projectId) return '';
  try {
    return deps.notes?.getItem(noteKey(deps.studio.getState().user?.id, projectId)) ?? '';
  } catch {
    return '';
  }
}

/** The novel page writes its note down after every change, whatever made it. */
export function storeNote(deps: WriterDeps, state: Pick<WriterState, 'kind' | 'projectId' | 'note'>) {
  if (state.kind !== 'novel' || !state.projectId) return;
  try {
    deps.notes?.setItem(noteKey(deps.studio.getState().user?.id, state.projectId), state.note);
  } catch {
    // The note is a convenience; a full store only costs it.
  }
}

export function loadCreativeState(context: ModelContext, projectId: string) {
  context.deps.api.loadCreativeState(projectId).then(
    (answer) => {
      if (!context.alive(projectId)) return;
      const creative = readCreative(answer);
      context.set({ creative, note: noteFromCreative(creative) });
    },
    () => undefined,
  );
}

export function creativeActions(context: ModelContext): CreativeActions {
  const send = (creative: CreativeTexts) =>
    context.deps.api.saveCreativeState(context.get().projectId, creative, context.get().texts.projectType);

  return {
    setCreative: (field, value) => context.set((state) => ({ creative: { ...state.creative, [field]: value } })),
    setNote: (note) => context.set({ note }),

    saveCreativeState() {
      const { projectId, creativeSaving, creative } = context.get();
      if (!projectId || creativeSaving) return;
      context.set({ creativeSaving: true });
      send(creative).then(
        () => context.alive(projectId) && context.set({ saveState: '创作状态已保存' }),
        (error) => context.alive(projectId) && context.set({ saveState: `状态保存失败：${userMessage(error)}` }),
      ).finally(() => context.alive(projectId) && context.set({ creativeSaving: false }));
    },

    saveNoteAsBible() {
      const { projectId, note, creative } = context.get();
      if (!projectId) return;
      const next = note ? { ...creative, bible: note } : creative;
      context.set({ creative: next });
      send(next).catch(() => undefined);
    },
  };
}
