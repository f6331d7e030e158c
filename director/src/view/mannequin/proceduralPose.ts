import type { Vec3 } from '../../core/rig/bodyTypes';
import { appliedControlValue, type PoseControls } from '../../core/rig/controls';

/** X, Y, Z Euler angles (radians) of each moving part of the shape-built mannequin. */
export interface ProceduralPose {
  body: Vec3;
  upperBody: Vec3;
  head: Vec3;
  leftArm: Vec3;
  rightArm: Vec3;
  leftElbow: Vec3;
  rightElbow: Vec3;
  leftLeg: Vec3;
  rightLeg: Vec3;
  leftKnee: Vec3;
  rightKnee: Vec3;
}

const DEG = Math.PI / 180;

/**
 * The figure faces +z like the skinned one, and every control bends it the same way as it bends
 * the skinned figure: a negative body or torso pitch leans forward, a positive shoulder or hip
 * pitch swings the limb forward, elbows bend forward and knees backward, a negative left spread
 * (positive right spread) lifts a limb sideways, and a positive left shoulder twist turns the
 * elbow's bend inward. Hands, feet and the vertical offset do not move this figure.
 */
export function proceduralPose(controls: PoseControls | undefined, bodyType: string | undefined): ProceduralPose {
  const c = (key: string) => appliedControlValue(controls, key, bodyType) * DEG;
  const arm = (side: string): Vec3 => [-c(`${side}Shoulder.pitch`), -c(`${side}Shoulder.twist`), -c(`${side}Shoulder.spread`)];
  const leg = (side: string): Vec3 => [-c(`${side}Hip.pitch`), -c(`${side}Hip.twist`), -c(`${side}Hip.spread`)];
  return {
    body: [-c('body.pitch'), c('body.yaw'), c('body.roll')],
    upperBody: [-c('torso.pitch'), c('torso.yaw'), c('torso.roll')],
    head: [c('head.pitch'), c('head.yaw'), c('head.roll')],
    leftArm: arm('left'),
    rightArm: arm('right'),
    leftElbow: [-c('leftElbow.bend'), 0, 0],
    rightElbow: [-c('rightElbow.bend'), 0, 0],
    leftLeg: leg('left'),
    rightLeg: leg('right'),
    leftKnee: [c('leftKnee.bend'), 0, 0],
    rightKnee: [c('rightKnee.bend'), 0, 0],
  };
}
