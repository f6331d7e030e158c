import type { Change } from '../editor/editor';
import { nextFreeNumber, twoDigit } from '../project/ids';
import type { DirectorObject } from '../project/types';
import { selectAdded } from '../selection/selection';

export interface GeometryPrimitive {
  type: string;
  label: string;
  /** Height of the shape's centre over the object's origin. */
  centreHeight: number;
  /** Height a camera aims at over the object's origin. */
  lookAtHeight: number;
}

/** The shapes offered by the desk, in menu order. */
export const GEOMETRY_PRIMITIVES: readonly GeometryPrimitive[] = [
  { type: 'box', label: '立方体', centreHeight: 0.5, lookAtHeight: 0.5 },
  { type: 'sphere', label: '球体', centreHeight: 0.55, lookAtHeight: 0.55 },
  { type: 'cylinder', label: '圆柱体', centreHeight: 0.6, lookAtHeight: 0.6 },
  { type: 'torus', label: '环状体', centreHeight: 0.14, lookAtHeight: 0.14 },
  { type: 'cone', label: '圆锥', centreHeight: 0.55, lookAtHeight: 0.55 },
  { type: 'pyramid', label: '棱锥', centreHeight: 0.55, lookAtHeight: 0.55 },
];

export const DEFAULT_PROP_COLOR = '#d7e7ff';
/** The name of a shape this desk does not know; it is drawn as a box. */
export const UNKNOWN_GEOMETRY_LABEL = '几何模型';

export const findPrimitive = (type: string | undefined): GeometryPrimitive | undefined =>
  GEOMETRY_PRIMITIVES.find((primitive) => primitive.type === type);

/** The shape actually drawn for a type: unknown types fall back to the box. */
export const drawnPrimitive = (type: string | undefined): GeometryPrimitive => findPrimitive(type) ?? GEOMETRY_PRIMITIVES[0];

/** Where the n-th geometry prop stands (n from 1): rows of four in front of the cast. */
export function geometryPlace(n: number): [number, number, number] {
  const slot = n - 1;
  return [round4((slot % 4) * 1.15 - 1.725), 0, round4(0.75 * Math.floor(slot / 4) + 1.15)];
}

const round4 = (value: number) => Math.round(value * 1e4) / 1e4 || 0;

/** Adds a geometry prop of the type in the next free slot and selects it. */
export const addGeometryPrimitive =
  (type: string): Change =>
  (state) => {
    const { project } = state;
    const shapes = project.objects.filter((object) => object.geometryType !== undefined);
    const sameType = shapes.filter((object) => object.geometryType === type).length;
    const label = findPrimitive(type)?.label ?? UNKNOWN_GEOMETRY_LABEL;
    const prefix = `geo_${type}_`;
    const prop: DirectorObject = {
      id: `${prefix}${nextFreeNumber(prefix, shapes.length + 1, project.objects.map((object) => object.id))}`,
      name: sameType === 0 ? label : `${label}${twoDigit(sameType + 1)}`,
      kind: 'prop',
      visible: true,
      locked: false,
      transform: { position: geometryPlace(shapes.length + 1), rotation: [0, 0, 0], scale: [1, 1, 1] },
      color: DEFAULT_PROP_COLOR,
      geometryType: type,
    };
    return selectAdded({ ...state, project: { ...project, objects: [...project.objects, prop] } }, [prop.id]);
  };
