import { useMemo } from 'react';
import { TRACKED, type Change } from '../../core/editor/editor';
import { updateCrowdColor, updateCrowdLabel, updateCrowdTransform, updateCrowdUniformScale } from '../../core/objects/crowd';
import { crowdPivot } from '../../core/objects/crowdMath';
import { updateObjectColor, updateObjectName, updateObjectTransform, updateUniformScale, type TransformPatch } from '../../core/objects/objectEdits';
import { crowdMembers } from '../../core/selection/selection';
import { evaluateState } from '../../core/timeline/evaluate';
import { useDesk, useDeskState } from '../../frame/deskContext';
import { ColorField, TextField } from '../fields/fields';
import type { PoseTarget } from '../pose/poseTarget';
import { TransformFields } from './TransformFields';

interface Editing {
  name: string;
  color: string;
  transform: ReturnType<typeof crowdPivot>;
  rename(name: string): Change;
  recolor(color: string): Change;
  move(patch: TransformPatch): Change;
  scaleUniformly(scale: number): Change;
}

/** The "属性" tab: one character's fields, or a crowd's shown at its pivot and edited as a whole. */
export function CharacterProperties({ target }: { target: PoseTarget }) {
  const { editor } = useDesk();
  // Fields show what the view shows: the characters as the timeline has them now.
  const objects = useDeskState((state) => evaluateState(state).project.objects);
  const editing = useMemo<Editing | null>(() => {
    if (target.kind === 'crowd') {
      const members = crowdMembers(objects, target.id);
      if (members.length === 0) return null;
      return {
        name: members.every((member) => member.crowdLabel) ? members[0].crowdLabel! : '群众',
        color: members[0].color ?? '',
        transform: crowdPivot(members),
        rename: (label) => updateCrowdLabel(target.id, label),
        recolor: (color) => updateCrowdColor(target.id, color),
        move: (patch) => updateCrowdTransform(target.id, patch),
        scaleUniformly: (scale) => updateCrowdUniformScale(target.id, scale),
      };
    }
    const character = objects.find((object) => object.id === target.id);
    if (!character) return null;
    return {
      name: character.name,
      color: character.color ?? '',
      transform: character.transform,
      rename: (name) => updateObjectName(target.id, name),
      recolor: (color) => updateObjectColor(target.id, color),
      move: (patch) => updateObjectTransform(target.id, patch),
      scaleUniformly: (scale) => updateUniformScale(target.id, scale),
    };
  }, [objects, target]);
  if (!editing) return null;
  const apply = (change: Change) => editor.apply(change, TRACKED);
  return (
    <div className="inspector-fields">
      <TextField label="名称" name="角色名称" value={editing.name} onValue={(name) => apply(editing.rename(name))} />
      <TransformFields
        prefix="角色"
        transform={editing.transform}
        onPatch={(patch) => apply(editing.move(patch))}
        onUniformScale={(scale) => apply(editing.scaleUniformly(scale))}
      />
      <ColorField label="颜色" name="角色颜色" value={editing.color} onValue={(color) => apply(editing.recolor(color))} />
    </div>
  );
}
