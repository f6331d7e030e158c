import { BoxGeometry, Group, LineBasicMaterial, LineSegments, Mesh, MeshBasicMaterial, type Object3D } from 'three';
import { markerOrientation } from '../../core/cameras/cameraEdits';
import type { DirectorState } from '../../core/editor/state';
import type { DirectorProject } from '../../core/project/types';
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
  private readonly shown = new Map<string, Group>();
  private project: DirectorProject | null = null;
  private directorView = true;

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
    const present = new Set<string>();
    for (const object of state.project.objects) {
      const camera = object.kind === 'camera' && object.linkedCameraId ? cameras.get(object.linkedCameraId) : undefined;
      if (!camera) continue;
      present.add(object.id);
      const holder = this.shown.get(object.id) ?? this.add(object.id);
      holder.position.set(...camera.transform.position);
      holder.rotation.set(...markerOrientation(camera), 'XYZ');
      holder.scale.set(...object.transform.scale);
      holder.visible = directorView && object.visible;
    }
    for (const [id, holder] of this.shown) {
      if (present.has(id)) continue;
      this.stage.remove(holder);
      this.shown.delete(id);
    }
    this.requestRender();
  }

  private add(id: string): Group {
    const holder = new Group();
    holder.name = id;
    const body = new LineSegments(this.bodyGeometry, this.lineMaterial);
    const viewfinder = new LineSegments(this.viewfinderGeometry, this.lineMaterial);
    // Lines would catch clicks far around them; only the box around the body does.
    body.raycast = noRaycast;
    viewfinder.raycast = noRaycast;
    const pick = new Mesh(this.pickGeometry, this.pickMaterial);
    pick.position.set(...this.pickCentre);
    pick.visible = false;
    holder.add(body, viewfinder, pick);
    this.stage.add(holder);
    this.shown.set(id, holder);
    return holder;
  }

  dispose() {
    for (const holder of this.shown.values()) this.stage.remove(holder);
    this.shown.clear();
    this.bodyGeometry.dispose();
    this.viewfinderGeometry.dispose();
    this.pickGeometry.dispose();
    this.lineMaterial.dispose();
    this.pickMaterial.dispose();
  }
}
