import type { Object3D } from 'three';
import type { DirectorObject } from '../core/project/types';

/** Puts an object's holder where the project says the object stands, and shows or hides it. */
export function placeHolder(holder: Object3D, { transform, visible }: DirectorObject) {
  const { position, rotation, scale } = transform;
  holder.position.set(...position);
  holder.rotation.set(rotation[0], rotation[1], rotation[2], 'XYZ');
  holder.scale.set(...scale);
  holder.visible = visible;
}
