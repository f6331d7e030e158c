import { Box, Plus, Trash2, X } from 'lucide-react';
import { useRef } from 'react';
import { TRACKED } from '../../core/editor/editor';
import { addObjectFromAsset, isLocalModel, modelDisplayName } from '../../core/objects/modelAssets';
import { useDesk, useDeskState } from '../../frame/deskContext';
import type { ToolbarPopupProps } from '../../frame/features';
import { showNotice } from '../notice/notices';
import { importFromChooser, removeLocalModel } from './modelFiles';

/** The model library ("模型库"): the project's local model files, placed with a click. */
export function ModelLibrary({ onClose }: ToolbarPopupProps) {
  const desk = useDesk();
  const assets = useDeskState((state) => state.project.assets);
  const models = assets.filter(isLocalModel);
  const chooser = useRef<HTMLInputElement>(null);
  const importButton = (
    <button type="button" className="library-card library-import" onClick={() => chooser.current?.click()}>
      <Plus size={18} aria-hidden />
      本地导入
    </button>
  );
  return (
    <section className="toolbar-popup model-library" aria-label="模型库">
      <header className="library-header">
        <h3>模型库</h3>
        <button type="button" className="tree-icon" aria-label="关闭模型库" onClick={onClose}>
          <X size={16} aria-hidden />
        </button>
      </header>
      <div className="library-tabs" role="tablist" aria-label="模型分类">
        <button type="button" role="tab" aria-selected>
          我的模型
        </button>
      </div>
      {models.length === 0 ? (
        <div className="library-empty">
          <p>暂无任何模型</p>
          {importButton}
        </div>
      ) : (
        <div className="library-grid" role="list" aria-label="模型列表">
          {models.map((asset) => {
            const name = asset.name || modelDisplayName(asset.fileName);
            return (
              <div key={asset.id} className="library-item" role="listitem">
                <button
                  type="button"
                  className="library-card"
                  aria-label={`添加模型 ${name}`}
                  onClick={() => {
                    desk.editor.apply(addObjectFromAsset(asset.id), TRACKED);
                    onClose();
                  }}
                >
                  <Box size={22} aria-hidden />
                  <span>{name}</span>
                </button>
                <button type="button" className="library-delete" aria-label={`删除模型 ${name}`} onClick={() => void removeLocalModel(desk, asset.id)}>
                  <Trash2 size={13} aria-hidden />
                </button>
              </div>
            );
          })}
          {importButton}
        </div>
      )}
      <input
        ref={chooser}
        type="file"
        accept=".fbx,.obj"
        multiple
        hidden
        onChange={(event) => {
          const files = [...(event.currentTarget.files ?? [])];
          event.currentTarget.value = '';
          void importFromChooser(desk, files, false, showNotice);
        }}
      />
    </section>
  );
}
