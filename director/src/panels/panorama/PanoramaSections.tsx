import { Trash2 } from 'lucide-react';
import { useMemo } from 'react';
import { TRACKED } from '../../core/editor/editor';
import { updateScene } from '../../core/objects/objectEdits';
import { selectPanorama } from '../../core/panorama/hostPanoramas';
import { panoramaLabel, projectPanoramas, removePanoramaAsset, shownPanorama } from '../../core/panorama/panoramaChoice';
import type { DirectorScene } from '../../core/project/types';
import { useDesk, useDeskState } from '../../frame/deskContext';
import { ColorField, FieldRow, SliderField } from '../fields/fields';

const NONE = '';

/** The scene inspector's panorama sections: which panorama, the sky colour, and the backdrop sphere. */
export function PanoramaSections({ scene }: { scene: DirectorScene }) {
  const { editor } = useDesk();
  const assets = useDeskState((state) => state.project.assets);
  const hosted = useDeskState((state) => state.hostPanoramas);
  const choices = useMemo(() => [...projectPanoramas(assets), ...hosted], [assets, hosted]);
  const shown = useDeskState(shownPanorama);
  const set = (settings: Partial<DirectorScene>) => editor.apply(updateScene(settings), TRACKED);
  return (
    <>
      <section className="inspector-section" aria-label="全景背景">
        <h3>全景背景</h3>
        {choices.length > 0 && (
          <FieldRow label="全景图来源">
            <select
              className="field-select"
              aria-label="全景图来源"
              value={shown?.id ?? NONE}
              onChange={(event) => editor.apply(selectPanorama(event.currentTarget.value || null), TRACKED)}
            >
              <option value={NONE}>未选择全景图</option>
              {choices.map((asset) => (
                <option key={asset.id} value={asset.id}>
                  {panoramaLabel(asset)}
                </option>
              ))}
            </select>
          </FieldRow>
        )}
        {shown ? (
          <figure className="panorama-card" aria-label="全景图缩略图卡片">
            <button type="button" className="panorama-delete" aria-label="删除全景图" title="删除全景图" onClick={() => editor.apply(removePanoramaAsset, TRACKED)}>
              <Trash2 size={14} aria-hidden />
            </button>
            <img src={shown.url} alt={`${shown.fileName} 全景图缩略图`} />
            <figcaption>{shown.fileName}</figcaption>
          </figure>
        ) : (
          <div className="panorama-card empty" aria-label="全景图连接状态">
            未连接全景图
          </div>
        )}
        <ColorField label="天空颜色" name="天空颜色" value={scene.backgroundColor} onValue={(backgroundColor) => set({ backgroundColor })} />
      </section>
      <section className="inspector-section" aria-label="全景球">
        <h3>全景球</h3>
        <SliderField
          label="水平旋转"
          name="全景球水平旋转"
          sliderName="全景球水平旋转滑杆"
          value={scene.panoramaYaw}
          range={{ min: -180, max: 180, step: 1 }}
          onValue={(panoramaYaw) => set({ panoramaYaw })}
        />
        <SliderField
          label="球形半径"
          name="全景球半径"
          sliderName="全景球半径滑杆"
          value={scene.panoramaRadius}
          range={{ min: 10, max: 300, step: 1 }}
          onValue={(panoramaRadius) => set({ panoramaRadius })}
        />
      </section>
    </>
  );
}
