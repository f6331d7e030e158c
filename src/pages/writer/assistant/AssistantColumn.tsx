import { useDeferredValue, type ReactNode } from 'react';
import { useStudio } from '../../../store/studio';
import { shownChapter } from '../chapters/chapterRules';
import { ImeTextArea } from '../ImeTextField';
import type { WriterStore } from '../model/useWriterModel';
import { scriptStats } from '../script/scriptStats';
import { noteCardLabel, notePlaceholder } from './noteCard';

function Card({ title, children, action }: { title: string; children: ReactNode; action?: ReactNode }) {
  return (
    <section className="assist-card">
      <header>
        <h3>{title}</h3>
        {action}
      </header>
      {children}
    </section>
  );
}

function ScriptCheck({ model }: { model: WriterStore }) {
  const selectedId = model((state) => state.selectedId);
  const content = useStudio((store) => shownChapter(store.chapters, selectedId)?.content);
  // Counted behind the typing, so a long scene never slows a keystroke down.
  const text = useDeferredValue(content);
  if (text === undefined) return null;
  const stats = scriptStats(text);
  return (
    <Card title="剧本结构检查">
      <p className="stat-line">
        场次 {stats.scenes} · 动作 {stats.actions} · 对白 {stats.dialogues}
      </p>
      {stats.hasHook ? (
        <p className="check good">✓ 已检测到悬念/场尾钩子</p>
      ) : (
        <p className="check warning">! 建议补一个明确的场尾钩子</p>
      )}
    </Card>
  );
}

export function AssistantColumn({ model }: { model: WriterStore }) {
  const kind = model((state) => state.kind);
  const texts = model((state) => state.texts);
  const note = model((state) => state.note);
  const creative = model((state) => state.creative);
  const creativeSaving = model((state) => state.creativeSaving);
  const assistChoice = model((state) => state.assistChoice);
  const { setNote, setCreative, saveCreativeState, saveNoteAsBible } = model.getState();

  return (
    <aside className="writer-assistant panel" aria-label="创作助手">
      <h2 className="column-title">创作助手</h2>
      <Card title="本章目标">
        <p>{note ? '已生成创作笔记，请结合右侧内容继续推进。' : '先用上方一句话开始，AI 会自动建立目标和冲突。'}</p>
      </Card>
      <Card title="人物状态">
        <p>保持人物的欲望、阻力和选择连续，不要为了推进剧情突然改变性格。</p>
      </Card>
      <Card title="节奏建议">
        <p>{texts.rhythm}</p>
      </Card>
      {kind === 'script' && <ScriptCheck model={model} />}
      <Card title={noteCardLabel(assistChoice)}>
        <ImeTextArea aria-label={noteCardLabel(assistChoice)} rows={5} value={note} placeholder={notePlaceholder(assistChoice)} onText={setNote} />
      </Card>
      <Card
        title="创作圣经"
        action={
          <button type="button" className="button secondary tiny" disabled={creativeSaving} onClick={saveNoteAsBible}>
            保存
          </button>
        }
      >
        <ImeTextArea aria-label="创作圣经" rows={4} value={creative.bible} placeholder="人物欲望、关系、世界规则、风格禁区…" onText={(value) => setCreative('bible', value)} />
      </Card>
      <Card title={texts.outlineCard}>
        <ImeTextArea aria-label={texts.outlineCard} rows={4} value={creative.outline} placeholder={texts.outlinePlaceholder} onText={(value) => setCreative('outline', value)} />
      </Card>
      <Card title="连续性记忆">
        <ImeTextArea aria-label="连续性记忆" rows={4} value={creative.continuity} placeholder="已经发生的事实、未回收伏笔、角色当前状态…" onText={(value) => setCreative('continuity', value)} />
      </Card>
      <button type="button" className="button primary wide" disabled={creativeSaving} onClick={saveCreativeState}>
        {creativeSaving ? '保存中…' : '保存创作状态'}
      </button>
    </aside>
  );
}
