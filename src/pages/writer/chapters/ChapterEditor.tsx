import { useRef } from 'react';
import { useStudio } from '../../../store/studio';
import { ImeInput } from '../ImeTextField';
import type { WriterStore } from '../model/useWriterModel';
import { ScriptToolRow } from '../script/ScriptToolRow';
import { ChapterTextBox, type TextBoxHandle } from './ChapterTextBox';
import { shownChapter, textLength } from './chapterRules';

export function ChapterEditor({ model }: { model: WriterStore }) {
  const selectedId = model((state) => state.selectedId);
  const kind = model((state) => state.kind);
  const writing = model((state) => state.writing);
  const saveState = model((state) => state.saveState);
  const chapter = useStudio((store) => shownChapter(store.chapters, selectedId));
  const onlyOne = useStudio((store) => store.chapters.length < 2);
  const textBox = useRef<TextBoxHandle>(null);
  if (!chapter) return <section className="writer-editor panel empty-editor" />;

  const { patchChapter, deleteShownChapter } = model.getState();
  return (
    <section className="writer-editor panel" aria-busy={writing}>
      <ImeInput
        key={`title-${chapter.id}`}
        className="chapter-title"
        aria-label="章节标题"
        value={chapter.title}
        readOnly={writing}
        onText={(title) => patchChapter(chapter.id, { title })}
      />
      {kind === 'script' && <ScriptToolRow disabled={writing} onInsert={(text) => textBox.current?.insert(text)} />}
      <ChapterTextBox
        key={`text-${chapter.id}`}
        handle={textBox}
        value={chapter.content}
        readOnly={writing}
        onText={(content) => patchChapter(chapter.id, { content })}
      />
      <footer className="editor-footer">
        <span className="length">{textLength(chapter.content)} 字</span>
        <button type="button" className="button secondary small" disabled={onlyOne} onClick={deleteShownChapter}>
          删除本章
        </button>
        <span className="save-state" role="status">
          {saveState}
        </span>
      </footer>
    </section>
  );
}
