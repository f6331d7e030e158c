import { ChevronRight, Sparkles } from 'lucide-react';
import { ImeTextArea } from '../ImeTextField';
import type { WriterStore } from '../model/useWriterModel';

export function QuickStart({ model }: { model: WriterStore }) {
  const texts = model((state) => state.texts);
  const idea = model((state) => state.idea);
  const busy = model((state) => state.busy);
  const { setIdea, startFromBrief } = model.getState();

  return (
    <section className="quick-start panel">
      <div className="quick-start-text">
        <p className="eyebrow">
          <Sparkles size={14} /> 一句话开始
        </p>
        <h2>{texts.quickStartHeading}</h2>
        <p className="muted">{texts.quickStartLine}</p>
      </div>
      <div className="quick-start-form">
        <ImeTextArea aria-label="一句话创意" rows={3} value={idea} placeholder={texts.ideaPlaceholder} onText={setIdea} />
        <button type="button" className="button primary" disabled={!idea.trim() || busy} onClick={() => void startFromBrief()}>
          {busy ? '正在生成规划…' : '生成创作规划'}
          <ChevronRight size={16} />
        </button>
      </div>
    </section>
  );
}
