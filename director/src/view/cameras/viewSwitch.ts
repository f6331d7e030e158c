import { Vector3, type PerspectiveCamera } from 'three';
import type { OrbitControls } from 'three/addons/controls/OrbitControls.js';
import type { ViewSnapshot } from '../../core/cameras/cameraGeometry';
import type { DirectorState } from '../../core/editor/state';
import { evaluateState } from '../../core/timeline/evaluate';

/** Published view changes come at most this often; the last change always follows. */
const PUBLISH_INTERVAL_MS = 80;

type Listener = (view: { rotation: [number, number, number]; mode: 'director' | 'camera' }) => void;

/**
 * Puts the 3D view's camera where the view mode says: the orbiting director view, or the
 * active camera position as evaluated at the current time. The director view is remembered
 * while looking through a camera and given back afterwards.
 */
export class ViewSwitch {
  private mode: 'director' | 'camera' = 'director';
  private shownView: ViewSnapshot | undefined;
  private saved: { position: Vector3; target: Vector3; fov: number } | null = null;
  private readonly listeners = new Set<Listener>();
  private publishTimer: ReturnType<typeof setTimeout> | null = null;
  private lastPublished = 0;

  constructor(
    private readonly camera: PerspectiveCamera,
    private readonly controls: OrbitControls,
    private readonly requestRender: () => void,
  ) {
    controls.addEventListener('change', this.schedulePublish);
  }

  sync(state: DirectorState) {
    const mode = state.viewMode === 'camera' ? 'camera' : 'director';
    if (mode !== this.mode) {
      if (mode === 'camera') this.saveDirectorView();
      else this.restoreDirectorView();
      this.mode = mode;
      this.shownView = undefined;
      this.schedulePublish();
    }
    if (mode !== 'camera') return;
    const active = state.project.activeCameraId;
    const view = active ? evaluateState(state).views.get(active) : undefined;
    // Without a camera position the view stays where the director view left it.
    if (!view || view === this.shownView) return;
    this.shownView = view;
    this.camera.position.set(...view.position);
    if (view.rotation) this.camera.rotation.set(...view.rotation, 'XYZ');
    else this.camera.lookAt(...view.target);
    this.setFov(view.fov);
    this.requestRender();
    this.schedulePublish();
  }

  /**
   * Looks at the aim point from `direction` at the current distance; from a camera view the
   * director view takes over, at the same distance from its own aim point.
   */
  lookFrom(direction: [number, number, number]) {
    const distance = this.camera.position.distanceTo(this.controls.target);
    const eye = new Vector3(...direction).normalize().multiplyScalar(distance).add(this.controls.target);
    this.camera.position.copy(eye);
    this.camera.lookAt(this.controls.target);
    this.controls.update();
    this.requestRender();
  }

  /** Calls `listener` with the view's rotation whenever the view settles on a new place. */
  subscribe(listener: Listener): () => void {
    this.listeners.add(listener);
    listener(this.current());
    return () => this.listeners.delete(listener);
  }

  private current() {
    const { x, y, z } = this.camera.rotation;
    return { rotation: [x, y, z] as [number, number, number], mode: this.mode };
  }

  private readonly schedulePublish = () => {
    if (this.publishTimer !== null) return;
    const wait = Math.max(0, PUBLISH_INTERVAL_MS - (performance.now() - this.lastPublished));
    this.publishTimer = setTimeout(() => {
      this.publishTimer = null;
      this.lastPublished = performance.now();
      const view = this.current();
      for (const listener of this.listeners) listener(view);
    }, wait);
  };

  private saveDirectorView() {
    this.saved = { position: this.camera.position.clone(), target: this.controls.target.clone(), fov: this.camera.fov };
  }

  private restoreDirectorView() {
    if (!this.saved) return;
    this.camera.position.copy(this.saved.position);
    this.controls.target.copy(this.saved.target);
    this.camera.lookAt(this.saved.target);
    this.setFov(this.saved.fov);
    this.requestRender();
  }

  private setFov(fov: number) {
    if (this.camera.fov === fov) return;
    this.camera.fov = fov;
    this.camera.updateProjectionMatrix();
  }

  dispose() {
    this.controls.removeEventListener('change', this.schedulePublish);
    if (this.publishTimer !== null) clearTimeout(this.publishTimer);
    this.listeners.clear();
  }
}
