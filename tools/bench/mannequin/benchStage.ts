// The stage the figure benches draw on: the desk's lights around a stage group, a renderer sized
// for software rendering and a camera looking at the characters, with world matrices brought up
// to date inside the measured updates rather than again by the draw.
import { AmbientLight, DirectionalLight, Group, PerspectiveCamera, Scene, WebGLRenderer, type SkinnedMesh } from 'three';
import { loadMannequinTemplate } from '../../../director/src/view/mannequin/mannequinModel';

export async function benchStage() {
  const loadStart = performance.now();
  const template = loadMannequinTemplate();
  await template;
  const modelLoadMs = performance.now() - loadStart;

  // Software rendering draws every frame on the CPU: no multisampling and a modest canvas keep
  // the run short without changing the JavaScript side being measured.
  const renderer = new WebGLRenderer({ antialias: false });
  renderer.setPixelRatio(1);
  renderer.setSize(window.innerWidth, window.innerHeight);
  document.body.appendChild(renderer.domElement);
  const scene = new Scene();
  scene.add(new AmbientLight(0xffffff, 1.15));
  const sun = new DirectionalLight(0xffffff, 1.2);
  sun.position.set(8, 10, 6);
  scene.add(sun);
  const stage = new Group();
  scene.add(stage);
  scene.matrixWorldAutoUpdate = false;
  const camera = new PerspectiveCamera(50, window.innerWidth / window.innerHeight, 0.05, 2000);
  camera.position.set(0, 9, 22);
  camera.lookAt(0, 0, 4);

  /** The skinned meshes on the stage now. */
  const skinnedMeshes = () => {
    const meshes: SkinnedMesh[] = [];
    stage.traverse((node) => {
      if ((node as SkinnedMesh).isSkinnedMesh) meshes.push(node as SkinnedMesh);
    });
    return meshes;
  };

  return { template, modelLoadMs, renderer, scene, stage, camera, skinnedMeshes };
}

export const nextFrame = () => new Promise<number>((resolve) => requestAnimationFrame(resolve));
export const nextTask = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

/** Polls `probe` once per task until it gives a value, failing with `what` after `seconds`. */
export async function waitFor<T>(what: string, probe: () => T | null | undefined | false, seconds: number): Promise<T> {
  const until = performance.now() + seconds * 1000;
  for (;;) {
    const value = probe();
    if (value) return value;
    if (performance.now() > until) throw new Error(`${what} did not happen within ${seconds} s`);
    await nextTask();
  }
}

export function summary(samples: number[]) {
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { frames: samples.length, p50: at(0.5), p95: at(0.95), max: sorted[sorted.length - 1] };
}
