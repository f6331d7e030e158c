import { quatFromEuler, type Quat } from '../math/quaternion';
import type { Euler } from '../math/rotation';
import type { Vec3 } from '../math/vec3';

export interface AxisTip {
  label: string;
  colour: string;
  direction: Vec3;
  /** Place of the tip's 15 px button inside the 80 px gizmo square. */
  left: number;
  top: number;
  /** Tips nearer the viewer are drawn over the others. */
  stack: number;
}

const AXES: Array<{ name: string; colour: string; direction: Vec3 }> = [
  { name: 'X', colour: '#E56C5B', direction: [1, 0, 0] },
  { name: 'Y', colour: '#6CDB7A', direction: [0, 1, 0] },
  { name: 'Z', colour: '#7AA7FF', direction: [0, 0, 1] },
];

const GIZMO_CENTRE = 40;
const AXIS_LENGTH = 25;
const TIP_HALF = 7.5;

function rotate([qx, qy, qz, qw]: Quat, [x, y, z]: Vec3): Vec3 {
  // v' = v + 2w(q × v) + 2q × (q × v)
  const tx = 2 * (qy * z - qz * y);
  const ty = 2 * (qz * x - qx * z);
  const tz = 2 * (qx * y - qy * x);
  return [x + qw * tx + (qy * tz - qz * ty), y + qw * ty + (qz * tx - qx * tz), z + qw * tz + (qx * ty - qy * tx)];
}

/** The six axis tips of the view's axis gizmo, placed as the axes appear from a view turned by `viewRotation`. */
export function axisTips(viewRotation: Euler): AxisTip[] {
  const [x, y, z, w] = quatFromEuler(viewRotation);
  const toView: Quat = [-x, -y, -z, w];
  const tips = (sign: 1 | -1, word: string) =>
    AXES.map(({ name, colour, direction }) => {
      const world = direction.map((v) => v * sign) as Vec3;
      const [vx, vy, vz] = rotate(toView, world);
      return {
        label: `切换到 ${name} ${word}视图`,
        colour,
        direction: world,
        left: GIZMO_CENTRE + AXIS_LENGTH * vx - TIP_HALF,
        top: GIZMO_CENTRE - AXIS_LENGTH * vy - TIP_HALF,
        stack: Math.round((vz + 1) * 100),
      };
    });
  return [...tips(1, '正向'), ...tips(-1, '反向')];
}
