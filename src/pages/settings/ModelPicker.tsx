import { useState } from 'react';
import type { ModelInfo } from '../../services';
import { CATEGORY_LABELS } from './modelLabels';
import { categoryChoices, poolBadge, promotePoolModel, removePoolModel, searchChoices, togglePoolModel, type PoolCategory } from './modelPools';
import type { PoolChange } from './useModelSettings';

interface ModelPickerProps {
  category: PoolCategory;
  title: string;
  note: string;
  pool: readonly string[];
  choices: readonly ModelInfo[];
  /** Whether a discovery has listed the provider's models in this visit. */
  discovered: boolean;
  onPoolChange: (category: PoolCategory, change: PoolChange) => void;
}

// Without a search text there is no keyword to change: the list is empty
// because nothing of this kind is known yet, or the provider offers none.
function emptyListText(searching: boolean, discovered: boolean): string {
  if (searching) return '没有匹配的模型，请更换关键词';
  return discovered ? '中转服务没有提供这一类模型' : '请先获取模型列表';
}

/** Chooses the ordered models of one category: the first is the main model, the rest are backups. */
export function ModelPicker({ category, title, note, pool, choices, discovered, onPoolChange }: ModelPickerProps) {
  const [search, setSearch] = useState('');
  const label = CATEGORY_LABELS[category];
  const ofCategory = categoryChoices(choices, category);
  const searching = search.trim() !== '';
  const shown = searchChoices(ofCategory, search);
  const change = (next: PoolChange) => onPoolChange(category, next);

  return (
    <section className="model-picker">
      <header className="model-picker-head">
        <h3>{title}</h3>
        <p>{note}</p>
      </header>

      <div className="model-picker-selected">
        <span className="model-picker-count">已选 {pool.length} 个</span>
        {pool.length === 0 ? (
          <span className="model-picker-empty">请在下方逐项勾选，可同时选择多个模型</span>
        ) : (
          <ul className="model-chips">
            {pool.map((id, index) => (
              <li key={id} className={index === 0 ? 'model-chip main' : 'model-chip'}>
                <span className="model-chip-badge">{poolBadge(index)}</span>
                <span className="model-chip-id" title={id}>
                  {id}
                </span>
                {index > 0 && (
                  <button type="button" aria-label={`将${id}设为主模型`} onClick={() => change((current) => promotePoolModel(current, id))}>
                    ↑
                  </button>
                )}
                <button type="button" aria-label={`移除${id}`} onClick={() => change((current) => removePoolModel(current, id))}>
                  ×
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>

      <div className="model-picker-search">
        <input
          type="text"
          value={search}
          placeholder={`搜索${label}模型名称…`}
          aria-label={`搜索${label}模型`}
          onChange={(event) => setSearch(event.target.value)}
        />
        <span>{searching ? `${shown.length} 个匹配` : `共 ${ofCategory.length} 个`}</span>
      </div>

      <div className="model-options" role="group" aria-label={`${label}模型列表`}>
        {shown.length === 0 ? (
          <p className="model-options-empty">{emptyListText(searching, discovered)}</p>
        ) : (
          shown.map((model) => {
            const checked = pool.includes(model.id);
            return (
              <label key={model.id} className={checked ? 'model-option checked' : 'model-option'}>
                <input type="checkbox" checked={checked} onChange={() => change((current) => togglePoolModel(current, model.id))} />
                <span className="model-option-box" aria-hidden="true">
                  {checked ? '✓' : ''}
                </span>
                <span className="model-option-id" title={model.id}>
                  {model.id}
                </span>
              </label>
            );
          })
        )}
      </div>

      <p className="model-picker-hint">可同时勾选多个模型；第一个为主模型，后续为备用模型。再次点击复选框可取消。</p>
    </section>
  );
}
