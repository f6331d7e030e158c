import { useMemo } from 'react';
import { TRACKED, type Change } from '../../core/editor/editor';
import { steadyCharacterFields } from '../../core/inspector/characterFields';
import { updateCrowdColor, updateCrowdLabel, updateCrowdTransform, updateCrowdUniformScale } from '../../core/objects/crowd';
import { updateObjectColor, updateObjectName, updateObjectTransform, updateUniformScale, type TransformPatch } from '../../core/objects/objectEdits';
import { useDesk, useDeskState } from '../../frame/deskContext';
import { ColorField, TextField } from '../fields/fields';
import type { PoseTarget } from '../pose/poseTarget';
import { TransformFields } from './TransformFields';

interface Edits {
  rename(name: string): Change;
  recolor(color: string): Change;
  move(patch: TransformPatch): Change;
  scaleUniformly(scale: number): Change;
}

const editsOf = (target: PoseTarget): Edits =>
  target.kind === 'crowd'
    ? {
        rename: (label) => updateCrowdLabel(target.id, label),
        recolor: (color) => updateCrowdColor(target.id, color),
        move: (patch) => updateCrowdTransform(target.id, patch),
        scaleUniformly: (scale) => updateCrowdUniformScale(target.id, scale),
      }
    : {
        rename: (name) => updateObjectName(target.id, name),
        recolor: (color) => updateObjectColor(target.id, color),
        move: (patch) => updateObjectTransform(target.id, patch),
        scaleUniformly: (scale) => updateUniformScale(target.id, scale),
      };

/** The "属性" tab: one character's fields, or a crowd's shown at its pivot and edited as a whole. */
export function CharacterProperties({ target }: { target: PoseTarget }) {
  const { editor } = useDesk();
  const fieldsOf = useMemo(() => steadyCharacterFields(target), [target]);
  const fields = useDeskState(fieldsOf);
  const edits = useMemo(() => editsOf(target), [target]);
  if (!fields) return null;
  const apply = (change: Change) => editor.apply(change, TRACKED);
  return (
    <div className="inspector-fields">
      <TextField label="名称" name="角色名称" value={fields.name} onValue={(name) => apply(edits.rename(name))} />
      <TransformFields
        prefix="角色"
        transform={fields.transform}
        onPatch={(patch) => apply(edits.move(patch))}
        onUniformScale={(scale) => apply(edits.scaleUniformly(scale))}
      />
      <ColorField label="颜色" name="角色颜色" value={fields.color} onValue={(color) => apply(edits.recolor(color))} />
    </div>
  );
}
