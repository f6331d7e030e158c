import { useStudio } from '../../store/studio';
import { NO_MODEL_LABEL, type MediaKind } from './labOptions';
import { currentModelOf, modelListOf, settingsWithModel } from './modelChoice';

export function ModelSwitcher({ kind }: { kind: MediaKind }) {
  const settings = useStudio((store) => store.settings);
  const models = modelListOf(settings, kind);

  function choose(id: string) {
    if (!id) return;
    const studio = useStudio.getState();
    studio.saveSettings(settingsWithModel(studio.settings, kind, id));
  }

  return (
    <label className="model-switcher">
      <span>当前模型</span>
      <select aria-label="当前生成模型" value={currentModelOf(settings, kind)} onChange={(event) => choose(event.target.value)}>
        {models.length === 0 ? (
          <option value="">{NO_MODEL_LABEL}</option>
        ) : (
          models.map((id) => (
            <option key={id} value={id}>
              {id}
            </option>
          ))
        )}
      </select>
    </label>
  );
}
