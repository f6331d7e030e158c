import { Color, DoubleSide, Mesh, PlaneGeometry, ShaderMaterial } from 'three';

const FADE_DISTANCE = 80;
const SECTION_COLOR = '#2A4065';

// One unit between lines, one pixel wide at any distance, fading out around the viewer.
const vertexShader = /* glsl */ `
  varying vec3 worldPosition;
  void main() {
    vec4 world = modelMatrix * vec4(position, 1.0);
    worldPosition = world.xyz;
    gl_Position = projectionMatrix * viewMatrix * world;
  }
`;

const fragmentShader = /* glsl */ `
  uniform vec3 lineColor;
  uniform float fadeDistance;
  varying vec3 worldPosition;
  void main() {
    vec2 coord = worldPosition.xz;
    vec2 distanceToLine = abs(fract(coord - 0.5) - 0.5) / fwidth(coord);
    float line = 1.0 - min(min(distanceToLine.x, distanceToLine.y), 1.0);
    float fade = 1.0 - min(distance(cameraPosition.xz, worldPosition.xz) / fadeDistance, 1.0);
    float alpha = line * fade;
    if (alpha <= 0.0) discard;
    gl_FragColor = vec4(lineColor, alpha);
  }
`;

/**
 * A floor grid that looks endless: a plane as wide as the fade follows the
 * viewer across the floor. Lines are placed in world space, so moving the
 * plane never moves them.
 */
export function createFloorGrid() {
  const material = new ShaderMaterial({
    vertexShader,
    fragmentShader,
    uniforms: { lineColor: { value: new Color(SECTION_COLOR) }, fadeDistance: { value: FADE_DISTANCE } },
    transparent: true,
    depthWrite: false,
    side: DoubleSide,
  });
  const mesh = new Mesh(new PlaneGeometry(FADE_DISTANCE * 2, FADE_DISTANCE * 2), material);
  mesh.rotation.x = -Math.PI / 2;
  mesh.name = 'floor-grid';
  mesh.userData.hiddenInCaptures = true;
  return {
    mesh,
    follow(x: number, z: number) {
      mesh.position.x = x;
      mesh.position.z = z;
    },
  };
}
