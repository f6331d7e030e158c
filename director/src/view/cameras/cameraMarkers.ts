import { BoxGeometry, Group, LineBasicMaterial, LineSegments, Mesh, MeshBasicMaterial, type Object3D } from 'three';
import { markerOrientation } from '../../core/cameras/cameraEdits';
import type { DirectorState } from '../../core/editor/state';
import type { DirectorProject } from '../../core/project/types';
import { hideFromCaptures } from '../captureVisibility';
import { CameraNameLabel, themeLabelColours, type LabelColours } from './cameraNameLabel';
import { bodySegments, boundsOf, PICK_MARGIN, segmentsGeometry, viewfinderSegments } from './markerGeometry';

const MARKER_COLOUR = '#A9D8FF';
const noRaycast = () => undefined;

/**
 * The line-art markers of the camera positions in the director view. One geometry is shared by
 * all markers; each marker is a holder named after its marker object, so picking it selects it.
 */
export class CameraMarkers {
  private readonly body = bodySegments();
  private readonly bodyGeometry = segmentsGeometry(this.body);
  private readonly viewfinderGeometry = segmentsGeometry(viewfinderSegments());
  private readonly pickGeometry: BoxGeometry;
  private readonly lineMaterial = new LineBasicMaterial({ color: MARKER_COLOUR, transparent: true, opacity: 0.92 });
  private readonly pickMaterial = new MeshBasicMaterial();
  private readonly pickCentre;
  private readonly shown = new Map<string, { holder: Group; label: CameraNameLabel }>();
  private project: DirectorProject | null = null;
  private directorView = true;
  private theme: string | null | undefined;
  private colours: LabelColours = { panel: '', text: '' };

  constructor(
    private readonly stage: Object3D,
    private readonly requestRender: () => void,
  ) {
    const bounds = boundsOf(this.body, PICK_MARGIN);
    this.pickGeometry = new BoxGeometry(...bounds.size);
    this.pickCentre = bounds.center;
  }

  /** `state` holds the project as evaluated at the current time. */
  sync(state: DirectorState) {
    const directorView = state.viewMode === 'director';
    if (state.project === this.project && directorView === this.directorView) return;
    this.project = state.project;
    this.directorView = directorView;
    const cameras = new Map(state.project.cameras.map((camera) => [camera.id, camera]));
    const showLabels = state.project.scene.showLabels;
    if (showLabels) this.followTheme();
    const present = new Set<string>();
    for (const object of state.project.objects) {
      const camera = object.kind === 'camera' && object.linkedCameraId ? cameras.get(object.linkedCameraId) : undefined;
      if (!camera) continue;
      present.add(object.id);
      const { holder, label } = this.shown.get(object.id) ?? this.add(object.id);
      holder.position.set(...camera.transform.position);
      holder.rotation.set(...markerOrientation(camera), 'XYZ');
      holder.scale.set(...object.transform.scale);
      holder.visible = directorView && object.visible;
      // The camera position's own name: a renamed position shows its new name, while its
      // marker object keeps the name it was created with.
      label.sprite.visible = showLabels;
      if (showLabels) label.show(camera.name, this.colours);
    }
    for (const [id, { holder, label }] of this.shown) {
      if (present.has(id)) continue;
      this.stage.remove(holder);
      label.dispose();
      this.shown.delete(id);
    }
    this.requestRender();
  }

  // The theme can change while the desk is open; its colours are read again only when it does.
  private followTheme() {
    const theme = document.documentElement.getAttribute('data-theme');
    if (theme === this.theme) return;
    this.theme = theme;
    this.colours = themeLabelColours(document.documentElement);
  }

  private add(id: string) {
    const holder = new Group();
    holder.name = id;
    hideFromCaptures(holder);
    const body = new LineSegments(this.bodyGeometry, this.lineMaterial);
    const viewfinder = new LineSegments(this.viewfinderGeometry, this.lineMaterial);
    // Lines would catch clicks far around them; only the box around the body does.
    body.raycast = noRaycast;
    viewfinder.raycast = noRaycast;
    const pick = new Mesh(this.pickGeometry, this.pickMaterial);
    pick.position.set(...this.pickCentre);
    pick.visible = false;
    const label = new CameraNameLabel();
    holder.add(body, viewfinder, pick, label.sprite);
    this.stage.add(holder);
    const shown = { holder, label };
    this.shown.set(id, shown);
    return shown;
  }

  dispose() {
    for (const { holder, label } of this.shown.values()) {
      this.stage.remove(holder);
      label.dispose();
    }
    this.shown.clear();
    this.bodyGeometry.dispose();
    this.viewfinderGeometry.dispose();
    this.pickGeometry.dispose();
    this.lineMaterial.dispose();
    this.pickMaterial.dispose();
  }
}
