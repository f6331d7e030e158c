import { AmbientLight, DirectionalLight, Group, Mesh, MeshStandardMaterial, PlaneGeometry, type Scene } from 'three';
import type { DirectorScene } from '../core/project/types';
import { hideFromCaptures } from './captureVisibility';
import { createFloorGrid } from './floorGrid';

/** The parts of the stage every scene has: lights, ground, grid and the group that holds the objects. */
export function createSceneLayers(scene: Scene) {
  scene.add(new AmbientLight(0xffffff, 1.15));
  const sun = new DirectionalLight(0xffffff, 1.2);
  sun.position.set(8, 10, 6);
  scene.add(sun);

  // Scene offset, rotation and scale apply to everything staged inside this group.
  const stage = new Group();
  stage.name = 'stage';
  scene.add(stage);

  const ground = new Mesh(
    new PlaneGeometry(200, 200),
    new MeshStandardMaterial({
      color: '#303640',
      transparent: true,
      depthWrite: false,
      polygonOffset: true,
      polygonOffsetFactor: 1,
      polygonOffsetUnits: 1,
    }),
  );
  ground.rotation.x = -Math.PI / 2;
  ground.name = 'ground';
  stage.add(ground);

  // The grid stays outside the stage: it marks the floor of the world, not of the scene.
  const grid = createFloorGrid();
  hideFromCaptures(grid.mesh);
  scene.add(grid.mesh);

  return {
    stage,
    followViewer: grid.follow,
    apply(settings: DirectorScene, panoramaShown: boolean) {
      stage.position.set(...settings.position);
      stage.rotation.set(...settings.rotation);
      stage.scale.setScalar(settings.scale);
      ground.visible = settings.showGround;
      ground.position.y = settings.groundHeight;
      ground.material.opacity = panoramaShown ? Math.min(settings.groundOpacity, 0.1) : settings.groundOpacity;
      grid.mesh.visible = settings.showGrid;
      grid.mesh.position.y = settings.groundHeight + 0.002;
    },
  };
}
