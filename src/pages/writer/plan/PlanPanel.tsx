import { CheckCircle2, Plus } from 'lucide-react';
import { randomId } from '../../../util/randomId';
import { ImeInput, ImeTextArea } from '../ImeTextField';
import type { WriterStore } from '../model/useWriterModel';
import type { WriterKind } from '../writerKinds';
import { addChapterPlan, addScene, batchSize, editBible, editChapterPlan, editScene, editShot, editWorld, shotLabel, worldText } from './planRules';
import type { WritingStructure } from './planTypes';

type Edit = (change: (plan: WritingStructure) => WritingStructure) => void;

const STAGES = (kind: WriterKind) => ['1 规划', '2 设定', kind === 'script' ? '3 分场分镜' : '3 章节大纲', '4 正文/剧本'];

function Field({ label, value, onText, locked }: { label: string; value: string | undefined; onText: (value: string) => void; locked: boolean }) {
  return (
    <label className="plan-field">
      <span>{label}</span>
      <ImeInput value={value ?? ''} readOnly={locked} onText={onText} />
    </label>
  );
}

function BibleCard({ plan, edit, locked }: { plan: WritingStructure; edit: Edit; locked: boolean }) {
  return (
    <section className="plan-card">
      <header>
        <h3>故事圣经</h3>
        <small>可编辑</small>
      </header>
      <label className="plan-field">
        <span>核心 premise</span>
        <ImeTextArea rows={3} value={plan.bible.premise} readOnly={locked} onText={(premise) => edit((p) => editBible(p, { premise }))} />
      </label>
      <div className="plan-pair">
        <Field label="类型" value={plan.bible.genre} locked={locked} onText={(genre) => edit((p) => editBible(p, { genre }))} />
        <Field label="基调" value={plan.bible.tone} locked={locked} onText={(tone) => edit((p) => editBible(p, { tone }))} />
      </div>
      <label className="plan-field">
        <span>世界与规则</span>
        <ImeTextArea rows={3} value={worldText(plan.bible)} readOnly={locked} onText={(text) => edit((p) => editWorld(p, text))} />
      </label>
    </section>
  );
}

function CharactersCard({ plan }: { plan: WritingStructure }) {
  return (
    <section className="plan-card">
      <header>
        <h3>主要角色</h3>
        <small>{plan.characters.length}</small>
      </header>
      <ul className="character-list">
        {plan.characters.slice(0, 6).map((character, index) => (
          <li key={character.id ?? index}>
            <strong>{character.name}</strong>
            <span className="tag">{character.role || '角色'}</span>
            <p>{character.goal || character.description || '暂无人物目标'}</p>
          </li>
        ))}
      </ul>
    </section>
  );
}

function ChapterPlansCard({ plan, edit, locked }: { plan: WritingStructure; edit: Edit; locked: boolean }) {
  return (
    <section className="plan-card wide">
      <header>
        <h3>章节规划</h3>
        <small>{plan.chapterPlans.length} 章</small>
        <button type="button" className="button secondary tiny" disabled={locked} onClick={() => edit((p) => addChapterPlan(p, randomId))}>
          <Plus size={14} />
          添加章节
        </button>
      </header>
      {plan.chapterPlans.map((item, index) => (
        <div key={item.id ?? index} className="plan-item">
          <div className="plan-item-title">
            <span className="plan-number">第{item.chapterNo}章</span>
            <ImeInput aria-label={`第${item.chapterNo}章标题`} value={item.title} readOnly={locked} onText={(title) => edit((p) => editChapterPlan(p, index, { title }))} />
          </div>
          <div className="plan-grid">
            <Field label="目标" value={item.objective} locked={locked} onText={(objective) => edit((p) => editChapterPlan(p, index, { objective }))} />
            <Field label="冲突" value={item.conflict} locked={locked} onText={(conflict) => edit((p) => editChapterPlan(p, index, { conflict }))} />
            <Field label="转折" value={item.turningPoint} locked={locked} onText={(turningPoint) => edit((p) => editChapterPlan(p, index, { turningPoint }))} />
            <Field label="钩子" value={item.hook} locked={locked} onText={(hook) => edit((p) => editChapterPlan(p, index, { hook }))} />
          </div>
        </div>
      ))}
    </section>
  );
}

function ScenesCard({ plan, edit, locked }: { plan: WritingStructure; edit: Edit; locked: boolean }) {
  return (
    <section className="plan-card wide">
      <header>
        <h3>分场与镜头</h3>
        <small>{plan.scenes.length} 场</small>
        <button type="button" className="button secondary tiny" disabled={locked} onClick={() => edit((p) => addScene(p, randomId))}>
          <Plus size={14} />
          添加场景
        </button>
      </header>
      {plan.scenes.map((scene, index) => (
        <div key={scene.id ?? index} className="plan-item">
          <div className="plan-item-title">
            <span className="plan-number">场景 {scene.sceneNo}</span>
            <ImeInput aria-label={`场景 ${scene.sceneNo}标题`} value={scene.title} readOnly={locked} onText={(title) => edit((p) => editScene(p, index, { title }))} />
          </div>
          <div className="plan-grid">
            <Field label="地点" value={scene.location} locked={locked} onText={(location) => edit((p) => editScene(p, index, { location }))} />
            <Field label="时间" value={scene.timeOfDay} locked={locked} onText={(timeOfDay) => edit((p) => editScene(p, index, { timeOfDay }))} />
            <Field label="目标" value={scene.objective} locked={locked} onText={(objective) => edit((p) => editScene(p, index, { objective }))} />
            <Field label="冲突" value={scene.conflict} locked={locked} onText={(conflict) => edit((p) => editScene(p, index, { conflict }))} />
          </div>
          {(scene.shots ?? []).map((shot, shotIndex) => (
            <div key={shot.id ?? shotIndex} className="shot-row">
              <span className="shot-label">{shotLabel(shot)}</span>
              <ImeInput placeholder="画面动作" value={shot.action ?? ''} readOnly={locked} onText={(action) => edit((p) => editShot(p, index, shotIndex, { action }))} />
              <ImeInput placeholder="对白/旁白" value={shot.dialogue ?? ''} readOnly={locked} onText={(dialogue) => edit((p) => editShot(p, index, shotIndex, { dialogue }))} />
            </div>
          ))}
        </div>
      ))}
    </section>
  );
}

export function PlanPanel({ model }: { model: WriterStore }) {
  const plan = model((state) => state.plan);
  const kind = model((state) => state.kind);
  const unit = model((state) => state.texts.unit);
  const approved = model((state) => state.approved);
  const planSaving = model((state) => state.planSaving);
  const busy = model((state) => state.busy);
  const planning = model((state) => state.planning);
  const { editPlan, savePlan, batchGenerate, approvePlan } = model.getState();
  if (!plan) return null;
  // The plan being written from is not edited under the running operation.
  const locked = planning;

  return (
    <section className="plan-panel panel" aria-label="结构化规划">
      <header className="plan-head">
        <div>
          <p className="eyebrow">
            <CheckCircle2 size={14} /> 结构化规划
          </p>
          <h2>{approved ? '规划已确认，正在持续创作' : '请先审阅这份规划'}</h2>
          <p className="muted">规划会作为后续续写、润色、分场和分镜的长期上下文。</p>
        </div>
        <div className="plan-actions">
          <button type="button" className="button secondary" disabled={planSaving || busy} onClick={() => void savePlan()}>
            {planSaving ? '保存中…' : '保存规划'}
          </button>
          <button type="button" className="button secondary" disabled={busy} onClick={() => void batchGenerate()}>
            {planning ? '批量生成中…' : `批量生成前 ${batchSize(plan, kind)}${unit}`}
          </button>
          <button type="button" className="button primary" disabled={busy || approved} onClick={() => void approvePlan()}>
            {planning ? '正在生成首稿…' : approved ? '已确认规划' : '确认规划并生成首稿'}
          </button>
        </div>
      </header>
      <ol className="plan-stages">
        {STAGES(kind).map((stage, index) => (
          <li key={stage} className={index === 0 || approved ? 'done' : ''}>
            {stage}
          </li>
        ))}
      </ol>
      <div className="plan-cards">
        <BibleCard plan={plan} edit={editPlan} locked={locked} />
        <CharactersCard plan={plan} />
        {kind === 'script' ? <ScenesCard plan={plan} edit={editPlan} locked={locked} /> : <ChapterPlansCard plan={plan} edit={editPlan} locked={locked} />}
      </div>
    </section>
  );
}
