import { MathUtils, Vector3, type Object3D, type PerspectiveCamera } from 'three';
import type { DirectorState } from '../../core/editor/state';
import type { DirectorProject } from '../../core/project/types';
import { bodyTypeProfile } from '../../core/rig/bodyTypes';

interface Label {
  element: HTMLDivElement;
  holderName: string;
  height: () => number;
}

const LABEL_VIEW_HEIGHT = 400;
const CHARACTER_LABEL_FACTOR = 3;

/**
 * Name pills over the characters. The list of labels follows the project; where they show is
 * worked out at each draw, because the view moves without the project changing. Each pill keeps
 * a size in the scene, growing and shrinking with distance like the figure under it.
 */
export class NameLabels {
  private readonly layer = document.createElement('div');
  private readonly labels = new Map<string, Label>();
  private project: DirectorProject | null = null;
  private readonly point = new Vector3();

  constructor(
    host: HTMLElement,
    private readonly stage: Object3D,
    private readonly labelHeight: (id: string) => number | undefined,
  ) {
    this.layer.className = 'name-labels';
    host.appendChild(this.layer);
  }

  sync(state: DirectorState) {
    if (state.project === this.project) return;
    this.project = state.project;
    const wanted = new Set<string>();
    if (state.project.scene.showLabels) {
      for (const object of state.project.objects) {
        if (object.kind !== 'character' || !object.visible) continue;
        wanted.add(object.id);
        let label = this.labels.get(object.id);
        if (!label) {
          const element = document.createElement('div');
          element.className = 'name-label';
          this.layer.appendChild(element);
          const fallback = bodyTypeProfile(object.bodyType).labelHeight;
          label = { element, holderName: object.id, height: () => this.labelHeight(object.id) ?? fallback };
          this.labels.set(object.id, label);
        }
        if (label.element.textContent !== object.name) label.element.textContent = object.name;
      }
    }
    for (const [id, label] of this.labels) {
      if (wanted.has(id)) continue;
      label.element.remove();
      this.labels.delete(id);
    }
  }

  /** Places every pill for the camera's current view. */
  place(camera: PerspectiveCamera, width: number, height: number) {
    if (this.labels.size === 0) return;
    const holders = new Map(this.stage.children.map((child) => [child.name, child]));
    const perUnit = (CHARACTER_LABEL_FACTOR * height) / LABEL_VIEW_HEIGHT / (2 * Math.tan(MathUtils.degToRad(camera.fov) / 2));
    for (const label of this.labels.values()) {
      const holder = holders.get(label.holderName);
      if (!holder) {
        label.element.style.display = 'none';
        continue;
      }
      holder.localToWorld(this.point.set(0, label.height(), 0));
      const distance = this.point.distanceTo(camera.position);
      this.point.project(camera);
      if (this.point.z > 1 || this.point.z < -1) {
        label.element.style.display = 'none';
        continue;
      }
      const x = ((this.point.x + 1) / 2) * width;
      const y = ((1 - this.point.y) / 2) * height;
      label.element.style.display = '';
      label.element.style.transform = `translate(${x}px, ${y}px) translate(-50%, -100%) scale(${perUnit / distance})`;
    }
  }

  dispose() {
    this.layer.remove();
    this.labels.clear();
  }
}
