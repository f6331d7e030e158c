import { Plus } from 'lucide-react';
import { useShallow } from 'zustand/react/shallow';
import { useStudio } from '../../../store/studio';
import type { WriterStore } from '../model/useWriterModel';
import { chapterNumber } from './chapterRules';

export function ChapterColumn({ model }: { model: WriterStore }) {
  const head = model((state) => state.texts.listHead);
  const selectedId = model((state) => state.selectedId);
  // Only the titles: typing in the text box leaves this column alone.
  const ids = useStudio(useShallow((store) => store.chapters.map((chapter) => chapter.id)));
  const titles = useStudio(useShallow((store) => store.chapters.map((chapter) => chapter.title)));
  const shownId = ids.includes(selectedId) ? selectedId : ids[0];
  const { select, moveShownChapter, addChapter } = model.getState();

  return (
    <aside className="writer-chapters panel" aria-label={head}>
      <header className="column-head">
        <h2>{head}</h2>
        <div className="column-tools">
          <button type="button" className="icon-button" title="上移" aria-label="上移" onClick={() => moveShownChapter(-1)}>
            ↑
          </button>
          <button type="button" className="icon-button" title="下移" aria-label="下移" onClick={() => moveShownChapter(1)}>
            ↓
          </button>
          <button type="button" className="icon-button" title="新建" aria-label="新建" onClick={addChapter}>
            <Plus size={16} />
          </button>
        </div>
      </header>
      <ol className="chapter-list">
        {ids.map((id, index) => (
          <li key={id}>
            <button
              type="button"
              className={id === shownId ? 'chapter-entry active' : 'chapter-entry'}
              aria-current={id === shownId ? 'true' : undefined}
              onClick={() => select(id)}
            >
              <span className="chapter-number">{chapterNumber(index)}</span>
              <span className="chapter-name">{titles[index]}</span>
            </button>
          </li>
        ))}
      </ol>
    </aside>
  );
}
