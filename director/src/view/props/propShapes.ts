import {
  BoxGeometry,
  ConeGeometry,
  CylinderGeometry,
  Mesh,
  MeshStandardMaterial,
  SphereGeometry,
  TorusGeometry,
  type BufferGeometry,
} from 'three';
import { DEFAULT_PROP_COLOR, drawnPrimitive } from '../../core/objects/geometry';

const SHAPES: Record<string, () => BufferGeometry> = {
  box: () => new BoxGeometry(1, 1, 1),
  sphere: () => new SphereGeometry(0.55, 32, 16),
  cylinder: () => new CylinderGeometry(0.45, 0.45, 1.2, 32),
  // The ring lies flat on the ground.
  torus: () => new TorusGeometry(0.45, 0.14, 16, 48).rotateX(Math.PI / 2),
  cone: () => new ConeGeometry(0.5, 1.1, 32),
  pyramid: () => new ConeGeometry(0.55, 1.1, 4),
};

/** Each shape is built once and shared by every prop of that type. */
export class PropShapes {
  private readonly built = new Map<string, BufferGeometry>();

  /** A prop's mesh: its shape standing on the ground, in its own material. */
  mesh(geometryType: string | undefined, color: string | undefined): Mesh {
    const primitive = drawnPrimitive(geometryType);
    let geometry = this.built.get(primitive.type);
    if (!geometry) {
      geometry = SHAPES[primitive.type]();
      this.built.set(primitive.type, geometry);
    }
    const mesh = new Mesh(geometry, new MeshStandardMaterial({ color: color ?? DEFAULT_PROP_COLOR, metalness: 0.02, roughness: 0.68 }));
    mesh.position.y = primitive.centreHeight;
    return mesh;
  }

  dispose() {
    for (const geometry of this.built.values()) geometry.dispose();
    this.built.clear();
  }
}
