import { TRACKED } from '../../core/editor/editor';
import { updateScene } from '../../core/objects/objectEdits';
import type { DirectorScene } from '../../core/project/types';
import { useDesk, useDeskState } from '../../frame/deskContext';
import { SliderField, Switch, VectorField } from '../fields/fields';
import { PanoramaSections } from '../panorama/PanoramaSections';

const SWITCHES: Array<{ label: string; key: 'showLabels' | 'snapToGrid' | 'showGround' | 'showGrid' }> = [
  { label: '角色标签', key: 'showLabels' },
  { label: '网格吸附', key: 'snapToGrid' },
  { label: '地面', key: 'showGround' },
  { label: '网格显示', key: 'showGrid' },
];

/** The scene inspector ("3D场景"): how the whole scene sits, its sky, switches and ground. */
export function SceneInspector() {
  const { editor } = useDesk();
  const scene = useDeskState((state) => state.project.scene);
  const set = (settings: Partial<DirectorScene>) => editor.apply(updateScene(settings), TRACKED);
  return (
    <div className="inspector">
      <header className="inspector-header">3D场景</header>
      <div className="inspector-fields">
        <SliderField label="场景缩放" name="场景缩放" sliderName="场景缩放滑杆" value={scene.scale} range={{ min: 0.1, max: 3, step: 0.01 }} onValue={(scale) => set({ scale })} />
        <VectorField label="场景平移" name="场景平移" value={scene.position} range={{ step: 0.1 }} onValue={(position) => set({ position })} />
        <VectorField label="场景旋转" name="场景旋转" value={scene.rotation} range={{ step: 1 }} onValue={(rotation) => set({ rotation })} />
      </div>
      <PanoramaSections scene={scene} />
      <section className="inspector-section" aria-label="开关项">
        <h3>开关项</h3>
        <div className="switches">
          {SWITCHES.map(({ label, key }) => (
            <Switch key={key} label={label} checked={scene[key]} onToggle={() => set({ [key]: !scene[key] })} />
          ))}
        </div>
      </section>
      {scene.showGround && (
        <section className="inspector-section" aria-label="地面">
          <h3>地面</h3>
          <SliderField
            label="透明度"
            name="地面透明度"
            sliderName="地面透明度滑杆"
            value={scene.groundOpacity}
            range={{ min: 0, max: 1, step: 0.01 }}
            typedAsIs
            onValue={(groundOpacity) => set({ groundOpacity })}
          />
          <SliderField
            label="高度"
            name="地面高度"
            sliderName="地面高度滑杆"
            value={scene.groundHeight}
            range={{ min: -5, max: 5, step: 0.1 }}
            onValue={(groundHeight) => set({ groundHeight })}
          />
        </section>
      )}
    </div>
  );
}
