// The mannequin's skeleton in its rest pose, laid out in model space: metres, y up, the figure
// facing +z, its left side on +x. Every bone's local x axis runs along the bone, which is what
// the desk's body-type scales assume. The local frames are chosen so that the desk's pose
// controls bend the body the anatomical way:
//   spine chain and head: x up, y forward, z to the figure's left (pitch about z leans forward);
//   arms: x along the arm, y backward (pitch about z swings the arm forward, flexes the elbow);
//   hands: x along the hand, y out of the palm (pitch about z curls the hand);
//   legs: x down, y forward, z to the figure's right (pitch about z lifts the knee);
//   feet: x toward the toes, y up, z to the right (pitch about z lifts the toes).
// The bone root turns the skeleton into the Z-up frame of its 0.0254-unit skeleton, so the
// pelvis sits at (0, 0, height / 0.0254) in its parent's frame.
import { Matrix4, Quaternion, Vector3 } from 'three';

export const SKELETON_UNIT = 0.0254;

const X = new Vector3(1, 0, 0);
const Y = new Vector3(0, 1, 0);
const Z = new Vector3(0, 0, 1);
const vec = (x, y, z) => new Vector3(x, y, z);

/** An orthonormal frame from the bone direction and a hint for its y axis. */
function frame(xAxis, yHint) {
  const x = xAxis.clone().normalize();
  const y = yHint.clone().sub(x.clone().multiplyScalar(yHint.dot(x))).normalize();
  const z = new Vector3().crossVectors(x, y);
  return new Matrix4().makeBasis(x, y, z);
}

function rotated(basis, axisColumn, degrees) {
  const axis = new Vector3().setFromMatrixColumn(basis, axisColumn);
  const turn = new Matrix4().makeRotationAxis(axis, (degrees * Math.PI) / 180);
  return turn.multiply(basis);
}

const column = (basis, index) => new Vector3().setFromMatrixColumn(basis, index);

/** Bend angles of the rest pose: the arms hang in an A-pose with softly bent elbows. */
export const REST_POSE = {
  armDrop: 45,
  elbowFlex: 27,
  fingerCurl: [10, 14, 12],
};

const SPINE_FRAME = frame(Y, Z);
const LEG_FRAME = frame(Y.clone().negate(), Z);
const FOOT_FRAME = frame(Z, Y);

// Finger layout in the left hand's frame (x along the hand, y out of the palm, z toward the
// little finger): knuckle position and segment lengths, index finger first.
const FINGERS = [
  { knuckle: vec(0.094, 0.004, -0.026), lengths: [0.043, 0.026, 0.021], spread: -4 },
  { knuckle: vec(0.098, 0.004, -0.008), lengths: [0.047, 0.029, 0.022], spread: 0 },
  { knuckle: vec(0.095, 0.004, 0.01), lengths: [0.044, 0.028, 0.021], spread: 3 },
  { knuckle: vec(0.087, 0.003, 0.026), lengths: [0.034, 0.021, 0.019], spread: 7 },
];
const THUMB = {
  knuckle: vec(0.022, 0.014, -0.024),
  direction: vec(0.62, 0.42, -0.66),
  lengths: [0.042, 0.032, 0.026],
};

/**
 * Every joint in depth-first order: name (with spaces, as written in the file), parent index,
 * rest position in model space and rest frame (basis columns are the bone's axes in model space).
 * `role` tags what the body cage binds to the joint.
 */
export function buildSkeleton() {
  const joints = [];
  const add = (base, parent, position, basis, role = base) => {
    joints.push({ base, parent, position: position.clone(), basis: basis.clone(), role });
    return joints.length - 1;
  };

  // The root's frame is the skeleton's own: x left, y backward, z up.
  const rootBasis = new Matrix4().makeBasis(X, Z.clone().negate(), Y);
  const root = add('Bip001', -1, vec(0, 0, 0), rootBasis, 'root');
  const pelvis = add('Bip001 Pelvis', root, vec(0, 0.965, 0), SPINE_FRAME, 'pelvis');
  const spine = add('Bip001 Spine', pelvis, vec(0, 1.06, -0.004), SPINE_FRAME, 'spine');
  const chest = add('Bip001 Spine1', spine, vec(0, 1.2, -0.006), SPINE_FRAME, 'chest');
  const neck = add('Bip001 Neck', chest, vec(0, 1.52, -0.02), frame(vec(0, 1, 0.12), Z), 'neck');

  const leftArm = addArm(add, neck, 'L');
  const rightArm = addArm(add, neck, 'R');

  const head = add('Bip001 Head', neck, vec(0, 1.61, -0.01), SPINE_FRAME, 'head');
  add('Bip001 HeadNub', head, vec(0, 1.82, -0.01), SPINE_FRAME, 'headNub');

  const leftLeg = addLeg(add, pelvis, 'L');
  const rightLeg = addLeg(add, pelvis, 'R');

  joints.forEach((joint, index) => {
    // Names carry their depth-first node index (the file's mesh node is index 1, the root 2).
    joint.name = `${joint.base}_0${index + 2}`;
  });
  return { joints, byRole: indexRoles(joints), leftArm, rightArm, leftLeg, rightLeg };
}

function indexRoles(joints) {
  const map = new Map();
  joints.forEach((joint, index) => map.set(joint.role, index));
  return map;
}

/** Mirrors a left-side point or direction onto the right side. */
export function mirrorVector(v) {
  return new Vector3(-v.x, v.y, v.z);
}

/**
 * Mirrors a left-side frame: x and y are reflected, z follows from them (a reflection flips
 * handedness), which makes equal pitches and opposite spreads and twists mirror each other.
 */
function mirrorBasis(basis) {
  const x = mirrorVector(column(basis, 0));
  const y = mirrorVector(column(basis, 1));
  return new Matrix4().makeBasis(x, y, new Vector3().crossVectors(x, y));
}

function sided(side, position, basis) {
  return side === 'L' ? { position, basis } : { position: mirrorVector(position), basis: mirrorBasis(basis) };
}

function addArm(add, neck, side) {
  const s = side.toLowerCase();
  const drop = (REST_POSE.armDrop * Math.PI) / 180;
  const clavicle = sided(side, vec(0.026, 1.47, -0.004), frame(X, Z.clone().negate()));
  const clavicleIndex = add(`Bip001 ${side} Clavicle`, neck, clavicle.position, clavicle.basis, `${s}Clavicle`);

  const shoulder = vec(0.182, 1.445, -0.012);
  const upperBasis = frame(vec(Math.cos(drop), -Math.sin(drop), 0), Z.clone().negate());
  const upper = sided(side, shoulder, upperBasis);
  const upperIndex = add(`Bip001 ${side} UpperArm`, clavicleIndex, upper.position, upper.basis, `${s}UpperArm`);

  // The forearm hangs flexed forward: a rotation about the arm's z moves x toward -y (forward).
  const elbow = shoulder.clone().add(column(upperBasis, 0).multiplyScalar(0.29));
  const foreBasis = rotated(upperBasis, 2, -REST_POSE.elbowFlex);
  const fore = sided(side, elbow, foreBasis);
  const foreIndex = add(`Bip001 ${side} Forearm`, upperIndex, fore.position, fore.basis, `${s}Forearm`);

  // Relaxed hand: the palm faces the thigh, the thumb points forward.
  const wrist = elbow.clone().add(column(foreBasis, 0).multiplyScalar(0.258));
  const handBasis = rotated(foreBasis, 0, -90);
  const hand = sided(side, wrist, handBasis);
  const handIndex = add(`Bip001 ${side} Hand`, foreIndex, hand.position, hand.basis, `${s}Hand`);

  const toModel = (local) =>
    wrist
      .clone()
      .add(column(handBasis, 0).multiplyScalar(local.x))
      .add(column(handBasis, 1).multiplyScalar(local.y))
      .add(column(handBasis, 2).multiplyScalar(local.z));
  const toModelDirection = (local) =>
    column(handBasis, 0)
      .multiplyScalar(local.x)
      .add(column(handBasis, 1).multiplyScalar(local.y))
      .add(column(handBasis, 2).multiplyScalar(local.z))
      .normalize();

  const addFinger = (number, start, direction, lengths, curls) => {
    let parent = handIndex;
    let at = start.clone();
    let dir = direction.clone();
    const palm = column(handBasis, 1);
    const names = [`Finger${number}`, `Finger${number}1`, `Finger${number}2`, `Finger${number}Nub`];
    names.forEach((name, segment) => {
      if (segment > 0) {
        at = at.clone().add(dir.clone().multiplyScalar(lengths[segment - 1]));
      }
      if (segment < 3) {
        // Each segment curls a little toward the palm.
        const bendAxis = new Vector3().crossVectors(dir, palm).normalize();
        dir = dir.clone().applyAxisAngle(bendAxis, (curls[segment] * Math.PI) / 180).normalize();
      }
      const basis = frame(dir, palm);
      const placed = sided(side, at, basis);
      parent = add(`Bip001 ${side} ${name}`, parent, placed.position, placed.basis, `${s}${name}`);
    });
  };

  addFinger(0, toModel(THUMB.knuckle), toModelDirection(THUMB.direction), THUMB.lengths, [4, 8, 8]);
  FINGERS.forEach((finger, i) => {
    const spread = (finger.spread * Math.PI) / 180;
    const local = new Vector3(Math.cos(spread), 0, Math.sin(spread));
    addFinger(i + 1, toModel(finger.knuckle), toModelDirection(local), finger.lengths, REST_POSE.fingerCurl);
  });
  return { clavicle: clavicleIndex, upper: upperIndex, fore: foreIndex, hand: handIndex };
}

function addLeg(add, pelvis, side) {
  const s = side.toLowerCase();
  const place = (position, basis) => (side === 'L' ? { position, basis } : { position: mirrorVector(position), basis });
  // Both legs share one frame, so a spread of the same sign swings both legs the same way.
  const hip = place(vec(0.092, 0.925, 0), LEG_FRAME);
  const thigh = add(`Bip001 ${side} Thigh`, pelvis, hip.position, hip.basis, `${s}Thigh`);
  const knee = place(vec(0.092, 0.505, 0.004), LEG_FRAME);
  const calf = add(`Bip001 ${side} Calf`, thigh, knee.position, knee.basis, `${s}Calf`);
  const ankle = place(vec(0.092, 0.088, -0.012), FOOT_FRAME);
  const foot = add(`Bip001 ${side} Foot`, calf, ankle.position, ankle.basis, `${s}Foot`);
  const ball = place(vec(0.092, 0.026, 0.13), FOOT_FRAME);
  add(`Bip001 ${side} Toe0`, foot, ball.position, ball.basis, `${s}Toe0`);
  return { thigh, calf, foot };
}

/** Local translation, rotation and scale of every joint relative to its parent. */
export function localTransforms(joints) {
  // Every joint carries the skeleton's unit, so below the root all scales are 1 and all
  // offsets are in skeleton units.
  const unit = new Vector3(SKELETON_UNIT, SKELETON_UNIT, SKELETON_UNIT);
  const world = joints.map((joint) => joint.basis.clone().scale(unit).setPosition(joint.position));
  return joints.map((joint, index) => {
    const local =
      joint.parent === -1 ? world[index].clone() : world[joint.parent].clone().invert().multiply(world[index]);
    const translation = new Vector3();
    const rotation = new Quaternion();
    const scale = new Vector3();
    local.decompose(translation, rotation, scale);
    return { translation, rotation, scale, world: world[index] };
  });
}
