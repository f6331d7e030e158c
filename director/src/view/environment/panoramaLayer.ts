import {
  BackSide,
  ClampToEdgeWrapping,
  EquirectangularReflectionMapping,
  LinearFilter,
  Mesh,
  MeshBasicMaterial,
  SphereGeometry,
  SRGBColorSpace,
  TextureLoader,
  type Color,
  type Scene,
  type Texture,
} from 'three';
import type { DirectorState } from '../../core/editor/state';
import { backdropRadius, panoramaHeading, projectionOf, shownPanorama } from '../../core/panorama/panoramaChoice';
import type { ProjectionMode } from '../../core/project/types';
import { panoramaLoadStatus } from './loadStatus';

interface Shown {
  url: string;
  projection: ProjectionMode;
}

/**
 * The panorama around the scene: the scene's background, or a large sphere
 * seen from inside. It lives beside the stage, not in it, so moving, turning or
 * scaling the scene never moves the surroundings.
 */
export class PanoramaLayer {
  private readonly sphere: Mesh<SphereGeometry, MeshBasicMaterial>;
  private readonly loader = new TextureLoader();
  private texture: Texture | null = null;
  private shown: Shown | null = null;
  private loadToken = 0;

  constructor(
    private readonly scene: Scene,
    private readonly sky: Color,
    private readonly requestRender: () => void,
  ) {
    // A unit sphere scaled to the radius: changing the radius rebuilds nothing.
    this.sphere = new Mesh(new SphereGeometry(1, 96, 64), new MeshBasicMaterial({ side: BackSide, depthWrite: false, toneMapped: false }));
    this.sphere.name = 'panorama-backdrop';
    this.sphere.renderOrder = -1000;
    this.sphere.frustumCulled = false;
    this.sphere.visible = false;
    scene.add(this.sphere);
  }

  /** Follows the shown panorama and its yaw and radius; true while one is shown. */
  sync(state: DirectorState): boolean {
    const asset = shownPanorama(state);
    const next = asset ? { url: asset.url, projection: projectionOf(asset) } : null;
    if (next?.url !== this.shown?.url || next?.projection !== this.shown?.projection) this.load(next);
    const heading = panoramaHeading(state.project.scene.panoramaYaw);
    this.sphere.rotation.set(0, heading, 0);
    this.sphere.scale.setScalar(backdropRadius(state.project.scene.panoramaRadius));
    this.scene.backgroundRotation.set(0, heading, 0);
    this.place();
    return asset !== null;
  }

  private load(next: Shown | null) {
    const token = ++this.loadToken;
    this.shown = next;
    this.dropTexture();
    panoramaLoadStatus.setState({ state: next ? 'loading' : 'idle' });
    if (!next) return;
    this.loader.load(
      next.url,
      (texture) => {
        if (token !== this.loadToken) return texture.dispose();
        this.texture = this.prepare(texture, next.projection);
        panoramaLoadStatus.setState({ state: 'ready' });
        this.place();
        this.requestRender();
      },
      undefined,
      () => {
        if (token === this.loadToken) panoramaLoadStatus.setState({ state: 'error' });
      },
    );
  }

  private prepare(texture: Texture, projection: ProjectionMode): Texture {
    texture.colorSpace = SRGBColorSpace;
    if (projection === 'equirectangular') {
      texture.mapping = EquirectangularReflectionMapping;
    } else {
      texture.wrapS = texture.wrapT = ClampToEdgeWrapping;
      texture.minFilter = texture.magFilter = LinearFilter;
      texture.generateMipmaps = false;
      // Seen from inside, the sphere shows the picture mirrored; this turns it the right way round.
      texture.repeat.set(-1, 1);
      texture.offset.set(1, 0);
    }
    texture.needsUpdate = true;
    return texture;
  }

  private place() {
    const ready = this.texture !== null && this.shown !== null;
    const equirectangular = ready && this.shown!.projection === 'equirectangular';
    const backdrop = ready && this.shown!.projection === 'backdrop';
    this.scene.background = equirectangular ? this.texture : this.sky;
    this.scene.backgroundBlurriness = 0;
    this.scene.backgroundIntensity = 1;
    if (this.sphere.material.map !== (backdrop ? this.texture : null)) {
      this.sphere.material.map = backdrop ? this.texture : null;
      this.sphere.material.needsUpdate = true;
    }
    this.sphere.visible = backdrop;
  }

  private dropTexture() {
    this.texture?.dispose();
    this.texture = null;
    this.place();
  }

  dispose() {
    this.loadToken += 1;
    this.dropTexture();
    this.sphere.geometry.dispose();
    this.sphere.material.dispose();
    panoramaLoadStatus.setState({ state: 'idle' });
  }
}
