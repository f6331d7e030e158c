import { useCallback, useMemo } from 'react';
import { TRACKED } from '../../core/editor/editor';
import { controlValue, POSE_INSPECTOR_GROUPS, POSE_SLIDER_RANGE } from '../../core/rig/controls';
import { applyCrowdPosePreset, applyPosePreset, updateCrowdPoseControl, updatePoseControl } from '../../core/rig/poseEditing';
import { POSE_PRESETS } from '../../core/rig/presets';
import { useDesk, useDeskState } from '../../frame/deskContext';
import { useUndoBatch } from '../useUndoBatch';
import { poseView, type PoseTarget } from './poseTarget';

export const NO_RIG_NOTICE = '该模型未识别到标准 humanoid 骨骼，暂不支持姿势编辑。';

/** The "姿势" tab: presets for the character (or its whole crowd) and a slider per control. */
export function PoseInspector({ target }: { target: PoseTarget }) {
  const { editor } = useDesk();
  const project = useDeskState((state) => state.project);
  const time = useDeskState((state) => state.timelineTime);
  const view = useMemo(() => poseView(editor.getState(), target), [editor, target, project, time]);
  const batch = useUndoBatch(editor);

  const applyPreset = useCallback(
    (presetId: string) =>
      editor.apply(target.kind === 'crowd' ? applyCrowdPosePreset(target.id, presetId) : applyPosePreset(target.id, presetId), TRACKED),
    [editor, target],
  );
  const setControl = useCallback(
    (key: string, value: number) =>
      editor.apply(target.kind === 'crowd' ? updateCrowdPoseControl(target.id, key, value) : updatePoseControl(target.id, key, value), TRACKED),
    [editor, target],
  );

  if (!view.shown?.characterRig) return <p className="inspector-notice">{NO_RIG_NOTICE}</p>;
  return (
    <div className="pose-inspector">
      <section className="inspector-section">
        <h3>姿势预设</h3>
        <div className="pose-presets" role="group" aria-label="姿势预设">
          {POSE_PRESETS.map((preset) => (
            <button
              key={preset.id}
              type="button"
              aria-pressed={preset.id === view.activePresetId}
              onClick={() => applyPreset(preset.id)}
            >
              {preset.label}
            </button>
          ))}
        </div>
      </section>
      <section className="inspector-section">
        <h3>姿势调节</h3>
        {POSE_INSPECTOR_GROUPS.map((group) => (
          <fieldset key={group.title} className="pose-group">
            <legend>{group.title}</legend>
            {group.controls.map((control) => {
              const name = `${group.title} · ${control.label}`;
              const value = controlValue(view.controls, control.key);
              return (
                <div key={control.key} className="pose-control">
                  <span className="pose-control-label">{control.label}</span>
                  <input
                    type="range"
                    aria-label={`${name} 滑杆`}
                    min={POSE_SLIDER_RANGE.min}
                    max={POSE_SLIDER_RANGE.max}
                    step={POSE_SLIDER_RANGE.step}
                    value={value}
                    onPointerDown={batch.openUntilRelease}
                    onChange={(event) => setControl(control.key, event.currentTarget.valueAsNumber)}
                  />
                  <input
                    type="number"
                    aria-label={name}
                    min={POSE_SLIDER_RANGE.min}
                    max={POSE_SLIDER_RANGE.max}
                    step={POSE_SLIDER_RANGE.step}
                    value={value}
                    onFocus={batch.open}
                    onBlur={batch.close}
                    onChange={(event) => {
                      const typed = event.currentTarget.valueAsNumber;
                      if (Number.isFinite(typed)) setControl(control.key, typed);
                    }}
                  />
                </div>
              );
            })}
          </fieldset>
        ))}
      </section>
    </div>
  );
}
