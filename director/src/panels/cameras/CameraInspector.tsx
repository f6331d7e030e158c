import { useState } from 'react';
import { setActiveCamera, updateCamera, type CameraPatch } from '../../core/cameras/cameraEdits';
import { TRACKED, UNTRACKED } from '../../core/editor/editor';
import { lookAtPoint } from '../../core/objects/aim';
import { lookAtRotation } from '../../core/math/rotation';
import { roundVec6, type Vec3 } from '../../core/math/vec3';
import { evaluateState } from '../../core/timeline/evaluate';
import { useDesk, useDeskState } from '../../frame/deskContext';
import { deskFeatures } from '../../frame/features';
import { FieldRow, SliderField, TextField, VectorField } from '../fields/fields';

const MANUAL = '';
const FOV_RANGE = { min: 10, max: 120, step: 0.1 };
const AIMED_LOCKED_AXES = [0, 1];

/** The camera inspector ("摄像机"): the active camera position as it stands at the current time. */
export function CameraInspector() {
  const { editor } = useDesk();
  const camera = useDeskState((state) => {
    const id = state.project.activeCameraId;
    return id ? evaluateState(state).cameraById.get(id) : undefined;
  });
  const cameras = useDeskState((state) => state.project.cameras);
  const objects = useDeskState((state) => state.project.objects);
  const [tab, setTab] = useState<'属性' | '摄像机截图'>('属性');
  if (!camera) return null;
  const edit = (patch: CameraPatch) => editor.apply(updateCamera(camera.id, patch), TRACKED);
  const aimed = camera.targetMode === 'object';
  const targets = objects.filter((object) => object.visible && object.kind !== 'camera' && object.kind !== 'panorama');
  const [lookX, lookY] = roundVec6(lookAtRotation(camera.transform.position, camera.target));
  const rotation: Vec3 = aimed ? [lookX, lookY, camera.transform.rotation[2]] : camera.transform.rotation;
  const { cameraCaptureSection: CaptureSection, cameraCaptureOverview: CaptureOverview } = deskFeatures;

  const chooseTarget = (id: string) => {
    const object = targets.find((candidate) => candidate.id === id);
    if (object) edit({ targetMode: 'object', targetObjectId: object.id, target: lookAtPoint(object) });
    else edit({ targetMode: 'manual', targetObjectId: null });
  };

  return (
    <div className="inspector">
      <header className="inspector-header">摄像机</header>
      <div className="inspector-tabs" role="tablist" aria-label="摄像机面板标签">
        {(['属性', '摄像机截图'] as const).map((name) => (
          <button key={name} type="button" role="tab" aria-selected={tab === name} onClick={() => setTab(name)}>
            {name}
          </button>
        ))}
      </div>
      {tab === '属性' ? (
        <div role="tabpanel" aria-label="属性">
          <div className="inspector-fields">
            <TextField label="名称" name="机位名称" value={camera.name} onValue={(name) => edit({ name })} />
            <FieldRow label="切换机位">
              <select aria-label="切换机位" value={camera.id} onChange={(event) => editor.apply(setActiveCamera(event.currentTarget.value), UNTRACKED)}>
                {cameras.map((candidate) => (
                  <option key={candidate.id} value={candidate.id}>
                    {candidate.name}
                  </option>
                ))}
              </select>
            </FieldRow>
            <VectorField label="位置" name="机位位置" value={camera.transform.position} range={{ step: 1 }} onValue={(position) => edit({ transform: { position } })} />
            <FieldRow label="注视目标">
              <select aria-label="注视目标模式" value={aimed ? (camera.targetObjectId ?? MANUAL) : MANUAL} onChange={(event) => chooseTarget(event.currentTarget.value)}>
                <option value={MANUAL}>手动坐标</option>
                {targets.map((object) => (
                  <option key={object.id} value={object.id}>
                    {object.name}
                  </option>
                ))}
              </select>
            </FieldRow>
            <VectorField
              label="机位旋转"
              name="机位旋转"
              value={rotation}
              range={{ step: 1 }}
              lockedAxes={aimed ? AIMED_LOCKED_AXES : undefined}
              onValue={(next) => edit({ transform: { rotation: aimed ? [0, 0, next[2]] : next } })}
            />
            <SliderField label="视野角度 (FOV)" name="机位 FOV" sliderName="机位 FOV 滑杆" value={camera.fov} range={FOV_RANGE} onValue={(fov) => edit({ fov })} />
          </div>
          {CaptureSection && <CaptureSection cameraId={camera.id} />}
        </div>
      ) : (
        <div role="tabpanel" aria-label="摄像机截图">
          {CaptureOverview && <CaptureOverview cameraId={camera.id} />}
        </div>
      )}
    </div>
  );
}
