import { useState } from 'react';
import { AssistantColumn } from './assistant/AssistantColumn';
import { ChapterColumn } from './chapters/ChapterColumn';
import { ChapterEditor } from './chapters/ChapterEditor';
import { QuickStart } from './coWriter/QuickStart';
import { useWriterModel } from './model/useWriterModel';
import { PlanPanel } from './plan/PlanPanel';
import { VersionHistory } from './versions/VersionHistory';
import { WriterHead } from './WriterHead';
import type { WriterKind } from './writerKinds';
import './writer.css';

/** The novel or script writer: chapters, the plan, the AI co-writer and version history. */
export function WriterPage({ kind }: { kind: WriterKind }) {
  const model = useWriterModel(kind);
  const [historyOpen, setHistoryOpen] = useState(false);
  return (
    <section className={`page writer-page ${kind}`}>
      <WriterHead model={model} onHistory={() => setHistoryOpen(true)} />
      <QuickStart model={model} />
      <PlanPanel model={model} />
      <div className="writer-columns">
        <ChapterColumn model={model} />
        <ChapterEditor model={model} />
        <AssistantColumn model={model} />
      </div>
      {historyOpen && <VersionHistory model={model} onClose={() => setHistoryOpen(false)} />}
    </section>
  );
}
