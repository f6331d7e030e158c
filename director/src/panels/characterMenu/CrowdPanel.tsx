import { useState } from 'react';
import { TRACKED } from '../../core/editor/editor';
import { addCrowdCharacters } from '../../core/objects/crowd';
import { DEFAULT_CROWD_FORM, normalizeCrowdForm } from '../../core/objects/crowdForm';
import { useDesk } from '../../frame/deskContext';
import type { ToolbarPopupProps } from '../../frame/features';

/** The crowd panel ("添加群众阵列") beside the character menu. */
export function CrowdPanel({ onClose }: ToolbarPopupProps) {
  const { editor } = useDesk();
  const [rows, setRows] = useState(String(DEFAULT_CROWD_FORM.rows));
  const [columns, setColumns] = useState(String(DEFAULT_CROWD_FORM.columns));
  const [spacing, setSpacing] = useState(String(DEFAULT_CROWD_FORM.spacing));
  const preview = normalizeCrowdForm(rows, columns, spacing);

  const add = () => {
    const form = normalizeCrowdForm(rows, columns, spacing);
    setRows(String(form.rows));
    setColumns(String(form.columns));
    setSpacing(String(form.spacing));
    editor.apply(addCrowdCharacters('mannequin', form), TRACKED);
    onClose();
  };

  return (
    <section className="toolbar-popup submenu crowd-panel" aria-label="添加群众阵列">
      <header>
        <h3>添加群众阵列</h3>
        <span className="crowd-count">共{preview.rows * preview.columns}人</span>
      </header>
      <div className="crowd-fields">
        <label>
          <span>行数</span>
          <input type="number" aria-label="群众行数" min={1} max={12} step={1} value={rows} onChange={(e) => setRows(e.currentTarget.value)} />
        </label>
        <span className="crowd-times" aria-hidden>
          ×
        </span>
        <label>
          <span>列数</span>
          <input type="number" aria-label="群众列数" min={1} max={12} step={1} value={columns} onChange={(e) => setColumns(e.currentTarget.value)} />
        </label>
        <label>
          <span>间距</span>
          <input type="number" aria-label="群众间距" min={0.1} max={10} step={0.1} value={spacing} onChange={(e) => setSpacing(e.currentTarget.value)} />
        </label>
      </div>
      <div className="crowd-actions">
        <button type="button" onClick={onClose}>
          取消
        </button>
        <button type="button" className="primary" aria-label="添加群众" onClick={add}>
          添加
        </button>
      </div>
    </section>
  );
}
