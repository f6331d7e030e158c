import { History, Save, Sparkles, X } from 'lucide-react';
import { PageHead } from '../../components/PageHead';
import { RunningClock } from './coWriter/RunningClock';
import type { WriterStore } from './model/useWriterModel';
import type { AssistOperation } from './writerKinds';

export function WriterHead({ model, onHistory }: { model: WriterStore; onHistory: () => void }) {
  const texts = model((state) => state.texts);
  const saveState = model((state) => state.saveState);
  const busy = model((state) => state.busy);
  const assistChoice = model((state) => state.assistChoice);
  const { manualSave, setAssistChoice, assist, stop } = model.getState();

  return (
    <PageHead
      title={texts.title}
      subtitle={texts.subtitle}
      actions={
        <>
          <button type="button" className="flat-button save-state" title="手动保存" onClick={() => void manualSave()}>
            <Save size={16} />
            <span role="status">{saveState}</span>
          </button>
          {busy && <RunningClock />}
          <button type="button" className="button secondary" onClick={onHistory}>
            <History size={16} />
            历史版本
          </button>
          <select
            className="assist-choice"
            aria-label="AI 助手操作"
            value={assistChoice}
            disabled={busy}
            onChange={(event) => setAssistChoice(event.target.value as AssistOperation)}
          >
            {texts.assistOptions.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </select>
          {busy ? (
            <button type="button" className="button primary" onClick={stop}>
              <X size={16} />
              停止生成
            </button>
          ) : (
            <button type="button" className="button primary" onClick={() => void assist()}>
              <Sparkles size={16} />
              {texts.aiButton}
            </button>
          )}
        </>
      }
    />
  );
}
