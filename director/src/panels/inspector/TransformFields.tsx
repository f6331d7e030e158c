import type { Vec3 } from '../../core/math/vec3';
import type { TransformPatch } from '../../core/objects/objectEdits';
import type { Transform } from '../../core/project/types';
import { SliderField, VectorField } from '../fields/fields';

const UNIFORM_SCALE = { min: 0.2, max: 3, step: 0.01 };

/** Position, rotation, scale and uniform scale of an object or a crowd, named after the inspector. */
export function TransformFields({
  prefix,
  transform,
  onPatch,
  onUniformScale,
}: {
  prefix: '角色' | '模型';
  transform: Transform;
  onPatch(patch: TransformPatch): void;
  onUniformScale(scale: number): void;
}) {
  return (
    <>
      <VectorField label="位置" name={`${prefix}位置`} value={transform.position} range={{ step: 1 }} onValue={(position: Vec3) => onPatch({ position })} />
      <VectorField label="旋转" name={`${prefix}旋转`} value={transform.rotation} range={{ step: 1 }} onValue={(rotation: Vec3) => onPatch({ rotation })} />
      <VectorField label="缩放" name={`${prefix}缩放`} value={transform.scale} range={{ step: 0.01 }} onValue={(scale: Vec3) => onPatch({ scale })} />
      <SliderField
        label="统一缩放"
        name={`${prefix}统一缩放`}
        sliderName={`${prefix}统一缩放滑杆`}
        value={transform.scale[0]}
        range={UNIFORM_SCALE}
        onValue={onUniformScale}
      />
    </>
  );
}
