import { Color, PerspectiveCamera, Scene, WebGLRenderer, type Material, type Object3D } from 'three';
import { OrbitControls } from 'three/addons/controls/OrbitControls.js';
import { DEFAULT_DIRECTOR_VIEW, type ViewSnapshot } from '../core/cameras/cameraGeometry';
import type { DirectorState } from '../core/editor/state';
import { roundVec6 } from '../core/math/vec3';
import { evaluateState } from '../core/timeline/evaluate';
import { CameraMarkers } from './cameras/cameraMarkers';
import { ViewSwitch } from './cameras/viewSwitch';
import { createFrameScheduler } from './frameScheduler';
import { FiguresLayer } from './mannequin/figuresLayer';
import { PanoramaLayer } from './environment/panoramaLayer';
import { NameLabels } from './labels/nameLabels';
import { PropsLayer } from './props/propsLayer';
import { createSceneLayers } from './sceneLayers';

/**
 * The desk's 3D view: one renderer drawing the stage into `host`, redrawn only
 * when something changed. Later layers (figures, props, markers) add their
 * objects to `stage` and call `requestRender` when they change.
 */
export class SceneView {
  readonly scene = new Scene();
  readonly camera: PerspectiveCamera;
  readonly renderer: WebGLRenderer;
  readonly controls: OrbitControls;
  readonly stage;
  readonly figures: FiguresLayer;
  readonly props: PropsLayer;
  readonly viewSwitch: ViewSwitch;
  private readonly cameraMarkers: CameraMarkers;
  private readonly labels: NameLabels;
  private readonly panorama: PanoramaLayer;
  private readonly layers;
  private readonly scheduler;
  private readonly resizeObserver: ResizeObserver;
  private readonly sky = new Color();
  private shownScene: DirectorState['project']['scene'] | null = null;
  private panoramaShown = false;
  /** Set while a gizmo drag owns the pointer, so the view does not orbit along. */
  private orbitHeld = false;
  private orbitAllowed = true;
  private drawingHeld = false;
  private readonly beforeDraws = new Set<() => void>();

  constructor(private readonly host: HTMLElement) {
    // The drawn picture stays readable after drawing, which screenshots rely on.
    this.renderer = new WebGLRenderer({ antialias: true, preserveDrawingBuffer: true });
    this.renderer.setPixelRatio(Math.min(window.devicePixelRatio || 1, 2));
    this.renderer.domElement.className = 'scene-canvas';
    host.appendChild(this.renderer.domElement);

    const view = DEFAULT_DIRECTOR_VIEW;
    this.camera = new PerspectiveCamera(view.fov, 1, 0.05, 2000);
    this.camera.position.set(...view.position);
    this.camera.lookAt(...view.target);

    this.layers = createSceneLayers(this.scene);
    this.stage = this.layers.stage;
    this.figures = new FiguresLayer(this.stage, this.requestRender);
    this.props = new PropsLayer(this.stage, this.requestRender);
    this.labels = new NameLabels(host, this.stage, (id) => this.figures.labelHeight(id));
    this.panorama = new PanoramaLayer(this.scene, this.sky, this.requestRender);

    this.controls = new OrbitControls(this.camera, this.renderer.domElement);
    this.controls.enableDamping = true;
    this.controls.dampingFactor = 0.08;
    this.controls.target.set(...view.target);
    this.controls.addEventListener('change', this.requestRender);
    this.cameraMarkers = new CameraMarkers(this.stage, this.requestRender);
    this.viewSwitch = new ViewSwitch(this.camera, this.controls, this.requestRender);

    this.scheduler = createFrameScheduler(
      () => this.draw(),
      window,
      () => this.beforeDraws.forEach((step) => step()),
    );
    this.resizeObserver = new ResizeObserver(() => this.resize());
    this.resizeObserver.observe(host);
    this.resize();
  }

  readonly requestRender = () => this.scheduler.request();

  /**
   * Runs `step` in each display frame that draws, just before the draw, so that work gathered
   * from many pointer moves is done once per frame and drawn at once. Returns its removal.
   */
  beforeEachDraw(step: () => void): () => void {
    this.beforeDraws.add(step);
    return () => void this.beforeDraws.delete(step);
  }

  /** Shows the state as it is at its current time; cheap when nothing changed. */
  sync(stored: DirectorState) {
    const state = this.shownState(stored);
    const settings = state.project.scene;
    const panoramaShown = this.panorama.sync(state);
    if (settings !== this.shownScene || panoramaShown !== this.panoramaShown) {
      this.shownScene = settings;
      this.panoramaShown = panoramaShown;
      this.sky.set(settings.backgroundColor);
      this.renderer.setClearColor(this.sky);
      this.layers.apply(settings, panoramaShown);
      this.requestRender();
    }
    this.figures.sync(state);
    this.props.sync(state);
    this.labels.sync(state);
    this.cameraMarkers.sync(state);
    this.viewSwitch.sync(state);
    this.orbitAllowed = state.viewMode === 'director';
    this.updateOrbit();
  }

  private shown: { stored: DirectorState; state: DirectorState } | null = null;

  /** The state with its project as the timeline shows it now; the same object while nothing changes. */
  shownState(stored: DirectorState): DirectorState {
    const project = evaluateState(stored).project;
    if (this.shown?.stored === stored) return this.shown.state;
    const state = project === stored.project ? stored : { ...stored, project };
    this.shown = { stored, state };
    return state;
  }

  holdOrbit(held: boolean) {
    this.orbitHeld = held;
    this.updateOrbit();
  }

  private updateOrbit() {
    const orbiting = this.orbitAllowed && !this.orbitHeld;
    if (this.controls.enabled !== orbiting) this.controls.enabled = orbiting;
  }

  /** What the director view sees now. */
  currentView(): ViewSnapshot {
    const { x, y, z } = this.camera.rotation;
    return {
      fov: this.camera.fov,
      position: roundVec6(this.camera.position.toArray()),
      target: roundVec6(this.controls.target.toArray()),
      rotation: roundVec6([x, y, z]),
    };
  }

  /**
   * While held the view keeps its last picture. A video export draws every frame on its own
   * surface, and under software rendering drawing this view as well doubles the export's time.
   */
  holdDrawing(held: boolean) {
    this.drawingHeld = held;
    if (!held) this.requestRender();
  }

  /** Draws at once, for callers that read the picture right after. */
  redraw() {
    this.draw();
  }

  private resize() {
    const width = this.host.clientWidth;
    const height = this.host.clientHeight;
    if (width === 0 || height === 0) return;
    this.renderer.setSize(width, height, false);
    this.camera.aspect = width / height;
    this.camera.updateProjectionMatrix();
    // Drawn at once: a resized canvas is blank until its next draw.
    this.draw();
  }

  private draw(): boolean {
    if (this.drawingHeld) return false;
    const settling = this.controls.enabled && this.controls.update();
    this.layers.followViewer(this.camera.position.x, this.camera.position.z);
    this.renderer.render(this.scene, this.camera);
    this.labels.place(this.camera, this.host.clientWidth, this.host.clientHeight);
    return settling;
  }

  /** Gives back the GPU context and everything allocated for it. */
  dispose() {
    this.scheduler.cancel();
    this.resizeObserver.disconnect();
    this.controls.removeEventListener('change', this.requestRender);
    this.controls.dispose();
    // Figures share the loaded model's geometry with later views; they free only their own parts.
    this.figures.dispose();
    this.props.dispose();
    this.labels.dispose();
    this.panorama.dispose();
    this.cameraMarkers.dispose();
    this.viewSwitch.dispose();
    this.scene.traverse(disposeObject);
    this.renderer.dispose();
    this.renderer.forceContextLoss();
    this.renderer.domElement.remove();
  }
}

function disposeObject(object: Object3D) {
  const { geometry, material } = object as Object3D & { geometry?: { dispose(): void }; material?: Material | Material[] };
  geometry?.dispose();
  for (const item of Array.isArray(material) ? material : material ? [material] : []) item.dispose();
}
