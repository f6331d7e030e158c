import { useCallback } from 'react';
import { PageHead } from '../../components/PageHead';
import { CreationPanel } from './CreationPanel';
import { HistoryPanel } from './HistoryPanel';
import { KIND_TEXTS, type MediaKind } from './labOptions';
import { ModelSwitcher } from './ModelSwitcher';
import { PendingPanel } from './PendingPanel';
import { PreviewPanel } from './PreviewPanel';
import { TaskDetailDialog } from './TaskDetailDialog';
import type { GenerationTask } from './tasks';
import { useMediaLab } from './useMediaLab';
import './media.css';

/** The image or the video page; give it `key={kind}` so that each kind starts fresh. */
export function MediaLabPage({ kind }: { kind: MediaKind }) {
  const lab = useMediaLab(kind);
  const { view, dispatch } = lab;
  const texts = KIND_TEXTS[kind];
  const openTask = useCallback((task: GenerationTask) => dispatch({ type: 'taskOpened', task }), [dispatch]);
  const choosePreview = useCallback((url: string) => dispatch({ type: 'previewChosen', url }), [dispatch]);

  return (
    <section className="page media-lab">
      <PageHead title={texts.title} subtitle={texts.subtitle} actions={<ModelSwitcher kind={kind} />} />
      <div className="media-layout">
        <CreationPanel lab={lab} />
        <div className="media-results">
          <PreviewPanel
            kind={kind}
            previewUrl={view.previewUrl}
            resultUrls={view.resultUrls}
            ratio={lab.options.ratio}
            model={lab.model}
            onChoose={choosePreview}
          />
          <PendingPanel tasks={view.tasks} onCancel={lab.cancel} />
          <HistoryPanel historyLine={texts.historyLine} tasks={view.tasks} onOpen={openTask} />
        </div>
      </div>
      {view.detail && (
        <TaskDetailDialog
          task={view.detail}
          busy={lab.busy}
          onClose={() => dispatch({ type: 'detailClosed' })}
          onCancel={lab.cancel}
          onRetry={lab.retry}
          onChoose={choosePreview}
        />
      )}
    </section>
  );
}
