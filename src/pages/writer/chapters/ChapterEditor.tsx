import { useRef, type Ref } from 'react';
import { useStudio } from '../../../store/studio';
import { ImeInput } from '../ImeTextField';
import type { WriterStore } from '../model/useWriterModel';
import { ScriptToolRow } from '../script/ScriptToolRow';
import { ChapterTextBox, type TextBoxHandle } from './ChapterTextBox';
import { shownChapter, textLength } from './chapterRules';

// Each part of the editor reads only the field it shows, so a keystroke
// re-renders the text box and the length, not the title, tools and buttons.

function ChapterText({ model, chapterId, handle }: { model: WriterStore; chapterId: string; handle: Ref<TextBoxHandle> }) {
  const writing = model((state) => state.writing);
  const content = useStudio((store) => store.chapters.find((chapter) => chapter.id === chapterId)?.content ?? '');
  return (
    <ChapterTextBox
      handle={handle}
      value={content}
      readOnly={writing}
      onText={(text) => model.getState().patchChapter(chapterId, { content: text })}
    />
  );
}

function ChapterLength({ chapterId }: { chapterId: string }) {
  const length = useStudio((store) => textLength(store.chapters.find((chapter) => chapter.id === chapterId)?.content ?? ''));
  return <span className="length">{length} 字</span>;
}

export function ChapterEditor({ model }: { model: WriterStore }) {
  const selectedId = model((state) => state.selectedId);
  const kind = model((state) => state.kind);
  const writing = model((state) => state.writing);
  const saveState = model((state) => state.saveState);
  const chapterId = useStudio((store) => shownChapter(store.chapters, selectedId)?.id);
  const title = useStudio((store) => shownChapter(store.chapters, selectedId)?.title ?? '');
  const onlyOne = useStudio((store) => store.chapters.length < 2);
  const textBox = useRef<TextBoxHandle>(null);
  if (!chapterId) return <section className="writer-editor panel empty-editor" />;

  const { patchChapter, deleteShownChapter } = model.getState();
  return (
    <section className="writer-editor panel" aria-busy={writing}>
      <ImeInput
        key={`title-${chapterId}`}
        className="chapter-title"
        aria-label="章节标题"
        value={title}
        readOnly={writing}
        onText={(text) => patchChapter(chapterId, { title: text })}
      />
      {kind === 'script' && <ScriptToolRow disabled={writing} onInsert={(text) => textBox.current?.insert(text)} />}
      <ChapterText key={`text-${chapterId}`} model={model} chapterId={chapterId} handle={textBox} />
      <footer className="editor-footer">
        <ChapterLength chapterId={chapterId} />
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
