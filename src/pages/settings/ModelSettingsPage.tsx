import { Activity, RotateCw, Save } from 'lucide-react';
import { useId } from 'react';
import { PageHead } from '../../components/PageHead';
import { MODEL_CATEGORIES } from '../../services';
import { CATEGORY_LABELS } from './modelLabels';
import { ModelPicker } from './ModelPicker';
import { countByCategory, modelChoices, poolOf, type PoolCategory } from './modelPools';
import { useModelSettings } from './useModelSettings';
import './ModelSettingsPage.css';

const PICKERS: ReadonlyArray<{ category: PoolCategory; title: string; note: string }> = [
  { category: 'chat', title: '对话 / 小说 / 剧本模型', note: '用于 AI 对话、小说续写和剧本改编' },
  { category: 'image', title: '图片生成模型', note: '调用 OpenAI 兼容图片生成端点' },
  { category: 'video', title: '视频生成模型', note: '调用 OpenAI 兼容视频任务端点' },
];

const DEFAULT_FOOTER = '模型能力由中转服务决定，请按服务商说明选择对应模型。';
const SAVED_FOOTER = 'API Key 与模型设置已保存，可直接使用；需要更换模型时点击“获取模型”。';

/** What the badge says before any discovery: a saved key counts as set up. */
function connectionBadge(discovered: number, keySaved: boolean, loadFailed: boolean): { text: string; tone: string } {
  if (discovered > 0) return { text: `${discovered} 个模型`, tone: 'connected' };
  if (loadFailed) return { text: '读取失败', tone: 'failed' };
  if (keySaved) return { text: '已保存配置', tone: 'connected' };
  return { text: '未连接', tone: '' };
}

export function ModelSettingsPage() {
  const { form, discovered, loading, saving, message, keyHint, keySaved, provider, reload, setApiKey, changePool, discover, save } =
    useModelSettings();
  const choices = modelChoices(discovered, form);
  const badge = connectionBadge(discovered.length, keySaved, provider.state === 'failed');
  const footer = message ?? { text: keySaved && provider.state === 'ready' ? SAVED_FOOTER : DEFAULT_FOOTER, failed: false };
  const baseUrlId = useId();
  const apiKeyId = useId();

  return (
    <div className="page model-settings">
      <PageHead title="模型与生成设置" subtitle="输入 API Key，获取中转支持的模型并设置用途。" />

      <section className="model-panel">
        <header className="model-panel-head">
          <div>
            <h2>模型授权与选择</h2>
            <p>中转地址由独立管理后台统一配置；输入你的 API Key 后获取可用模型。</p>
          </div>
          <span className={`model-badge ${badge.tone}`}>{badge.text}</span>
        </header>

        {provider.state === 'failed' && (
          <div className="callout failure model-load-error" role="alert">
            <div>
              <strong>读取已保存的模型设置失败：{provider.message}</strong>
              <p>读取成功前暂不能保存，以免覆盖已保存的模型。</p>
            </div>
            <button type="button" className="button secondary small" onClick={reload}>
              <RotateCw size={14} aria-hidden="true" />
              重新读取
            </button>
          </div>
        )}

        {discovered.length > 0 && (
          <ul className="model-summary" aria-label="模型分类统计">
            {MODEL_CATEGORIES.map((category) => (
              <li key={category}>
                <span>{CATEGORY_LABELS[category]}</span>
                <strong>{countByCategory(discovered, category)}</strong>
              </li>
            ))}
          </ul>
        )}

        <div className="model-key-row">
          <div className="model-field">
            <label htmlFor={baseUrlId}>中转接口地址</label>
            <input id={baseUrlId} value={form.baseUrl} readOnly placeholder="由管理员设置" />
          </div>
          <div className="model-field">
            <label htmlFor={apiKeyId}>API Key</label>
            <input
              id={apiKeyId}
              type="password"
              autoComplete="off"
              value={form.apiKey}
              placeholder={keySaved ? 'API Key 已加密保存，留空即可使用' : 'sk-xxxxxxxxxxxxxxxxxxxxxxxx'}
              onChange={(event) => setApiKey(event.target.value)}
            />
            {keySaved && <small className="model-key-note">已保存 · 修改时再输入新的 Key</small>}
          </div>
          <div className="model-discover-cell">
            <button type="button" className="model-discover" disabled={loading} onClick={discover}>
              <Activity size={16} aria-hidden="true" />
              {loading ? '获取中…' : '获取模型'}
            </button>
            {keyHint && (
              <small className="model-key-hint" role="alert">
                {keyHint}
              </small>
            )}
          </div>
        </div>

        <div className="model-pickers">
          {PICKERS.map(({ category, title, note }) => (
            <ModelPicker
              key={category}
              category={category}
              title={title}
              note={note}
              pool={poolOf(form, category)}
              choices={choices}
              discovered={discovered.length > 0}
              onPoolChange={changePool}
            />
          ))}
        </div>

        <footer className="model-panel-foot">
          <p className={footer.failed ? 'model-message error' : 'model-message'} role="status">
            {footer.text}
          </p>
          <button
            type="button"
            className="model-save"
            disabled={provider.state !== 'ready' || saving}
            title={provider.state === 'ready' ? undefined : '读取已保存的设置后才能保存'}
            onClick={save}
          >
            <Save size={16} aria-hidden="true" />
            保存模型设置
          </button>
        </footer>
      </section>
    </div>
  );
}
