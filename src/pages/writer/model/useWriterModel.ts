import { useEffect, useState } from 'react';
import { createDraftVersion, fetchWritingStructure, restoreVersion, runWriter, saveWritingStructure } from '../../../services';
import { useStudio } from '../../../store/studio';
import { chapterSaves, queueChapterChange } from '../saving/chapterSaves';
import { recallUnsaved } from '../saving/unsavedJournal';
import * as writerApi from '../writerApi';
import type { WriterKind } from '../writerKinds';
import { createWriterModel } from './writerModel';
import type { WriterDeps } from './writerDeps';

function pageDeps(): WriterDeps {
  return {
    studio: useStudio,
    saves: chapterSaves,
    queueChange: queueChapterChange,
    recallUnsaved,
    api: { ...writerApi, fetchWritingStructure, saveWritingStructure, runWriter, createDraftVersion, restoreVersion },
    confirm: (question) => window.confirm(question),
    notes: globalThis.localStorage ?? null,
  };
}

/** The model of one writer page, open on the current project for as long as the page is shown. */
export function useWriterModel(kind: WriterKind) {
  const [model] = useState(() => createWriterModel(kind, pageDeps()));
  const projectId = useStudio((store) => store.currentProjectId);
  useEffect(() => {
    model.getState().attach();
    return () => model.getState().close();
  }, [model]);
  useEffect(() => {
    model.getState().open(projectId);
  }, [model, projectId]);
  return model;
}

export type WriterStore = ReturnType<typeof createWriterModel>;
