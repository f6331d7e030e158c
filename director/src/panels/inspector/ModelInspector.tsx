import { useRef, useState } from 'react';
import { TRACKED } from '../../core/editor/editor';
import { DEFAULT_PROP_COLOR } from '../../core/objects/geometry';
import { isLocalModel } from '../../core/objects/modelAssets';
import { updateObjectColor, updateObjectName, updateObjectTransform, updateUniformScale } from '../../core/objects/objectEdits';
import { useDesk, useDeskState } from '../../frame/deskContext';
import { ColorField, TextField } from '../fields/fields';
import { MODEL_MESSAGES, ModelFileError, rebindLocalModelFile } from '../models/modelFiles';
import { TransformFields } from './TransformFields';

/** The model inspector ("模型") for geometry props and objects drawn from a model file. */
export function ModelInspector({ objectId }: { objectId: string }) {
  const desk = useDesk();
  const { editor } = desk;
  const object = useDeskState((state) => state.project.objects.find((candidate) => candidate.id === objectId));
  const missingAssetId = useDeskState((state) => {
    const asset = object?.assetRefId ? state.project.assets.find((candidate) => candidate.id === object.assetRefId) : undefined;
    return asset && isLocalModel(asset) && state.capturesReady && !state.modelUrls[asset.id] ? asset.id : null;
  });
  if (!object) return null;
  return (
    <div className="inspector">
      <header className="inspector-header">模型</header>
      <div className="inspector-fields">
        <TextField label="名称" name="模型名称" value={object.name} onValue={(name) => editor.apply(updateObjectName(objectId, name), TRACKED)} />
        <TransformFields
          prefix="模型"
          transform={object.transform}
          onPatch={(patch) => editor.apply(updateObjectTransform(objectId, patch), TRACKED)}
          onUniformScale={(scale) => editor.apply(updateUniformScale(objectId, scale), TRACKED)}
        />
        <ColorField
          label="颜色"
          name="模型颜色"
          value={object.color ?? DEFAULT_PROP_COLOR}
          onValue={(color) => editor.apply(updateObjectColor(objectId, color), TRACKED)}
        />
      </div>
      {missingAssetId && <ReimportSection onFile={(file) => rebindLocalModelFile(desk, missingAssetId, file)} />}
    </div>
  );
}

function ReimportSection({ onFile }: { onFile(file: File): Promise<void> }) {
  const input = useRef<HTMLInputElement>(null);
  const [failure, setFailure] = useState<string | null>(null);
  return (
    <section className="inspector-section" aria-label="重新导入模型文件">
      <h3>重新导入模型文件</h3>
      <p className="inspector-notice">模型文件只保存在原导入设备，重新导入后继承之前模型数据</p>
      <button type="button" className="inspector-button" onClick={() => input.current?.click()}>
        重新导入模型
      </button>
      {failure && (
        <p className="inspector-error" role="alert">
          {failure}
        </p>
      )}
      <input
        ref={input}
        type="file"
        accept=".fbx,.obj"
        hidden
        onChange={(event) => {
          const file = event.currentTarget.files?.[0];
          event.currentTarget.value = '';
          if (!file) return;
          setFailure(null);
          onFile(file).catch((error) => setFailure(error instanceof ModelFileError ? error.message : MODEL_MESSAGES.rebindFailed));
        }}
      />
    </section>
  );
}
