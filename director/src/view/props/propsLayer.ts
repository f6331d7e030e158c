import { Group, type Material, type Mesh, type Object3D } from 'three';
import { clone as cloneSkinned } from 'three/addons/utils/SkeletonUtils.js';
import type { DirectorState } from '../../core/editor/state';
import { modelFormat } from '../../core/objects/modelAssets';
import type { DirectorObject, DirectorProject } from '../../core/project/types';
import { fitModel, parseModel } from './parseModel';
import { PropShapes } from './propShapes';
import { placeHolder } from '../placeHolder';

interface Shown {
  holder: Group;
  /** What the holder draws now, to rebuild it only when that changes. */
  look: string;
}

/** Which drawing an object needs: a shape, a model file, or nothing. */
function lookOf(object: DirectorObject, project: DirectorProject, urls: Record<string, string>): string | null {
  if (object.assetRefId) {
    const asset = project.assets.find((candidate) => candidate.id === object.assetRefId);
    const url = asset && asset.sourceType === 'model' ? urls[asset.id] || asset.url : '';
    const format = asset ? modelFormat(asset.fileName) : null;
    return url && format ? `model:${format}:${url}` : 'empty';
  }
  if (object.kind === 'prop' || object.geometryType !== undefined) return `shape:${object.geometryType}:${object.color}`;
  return null;
}

/**
 * Draws geometry props and model props on the stage. A model file is fetched and parsed once
 * per object URL and cloned for every object that shows it; holders are rebuilt only when their
 * drawing changes and otherwise only moved.
 */
export class PropsLayer {
  private readonly shown = new Map<string, Shown>();
  private readonly shapes = new PropShapes();
  private readonly models = new Map<string, Promise<Object3D | null>>();
  private project: DirectorProject | null = null;
  private urls: Record<string, string> | null = null;

  constructor(
    private readonly stage: Object3D,
    private readonly requestRender: () => void,
  ) {}

  sync(state: DirectorState) {
    if (state.project === this.project && state.modelUrls === this.urls) return;
    this.project = state.project;
    this.urls = state.modelUrls;
    const present = new Set<string>();
    for (const object of state.project.objects) {
      if (object.kind === 'character' || object.kind === 'camera') continue;
      const look = lookOf(object, state.project, state.modelUrls);
      if (look === null) continue;
      present.add(object.id);
      let entry = this.shown.get(object.id);
      if (!entry || entry.look !== look) {
        if (entry) this.remove(object.id, entry);
        entry = { holder: this.build(object, look), look };
        this.stage.add(entry.holder);
        this.shown.set(object.id, entry);
      }
      placeHolder(entry.holder, object);
    }
    for (const [id, entry] of this.shown) if (!present.has(id)) this.remove(id, entry);
    this.forgetUnusedModels();
    this.requestRender();
  }

  /** The holder drawing an object, for picking and the gizmo. */
  holderOf(id: string): Object3D | undefined {
    return this.shown.get(id)?.holder;
  }

  private build(object: DirectorObject, look: string): Group {
    const holder = new Group();
    holder.name = object.id;
    holder.userData.objectId = object.id;
    if (look.startsWith('shape:')) holder.add(this.shapes.mesh(object.geometryType, object.color));
    if (look.startsWith('model:')) {
      const [, format, ...rest] = look.split(':');
      void this.model(rest.join(':'), format as 'fbx' | 'obj').then((model) => {
        // The holder may have been replaced while the file loaded.
        if (!model || this.shown.get(object.id)?.holder !== holder) return;
        holder.add(cloneSkinned(model));
        this.requestRender();
      });
    }
    return holder;
  }

  private model(url: string, format: 'fbx' | 'obj'): Promise<Object3D | null> {
    let loading = this.models.get(url);
    if (!loading) {
      // A file that cannot be loaded leaves its objects empty; the scene tree marks it.
      loading = fetch(url)
        .then((response) => response.arrayBuffer())
        .then((bytes) => fitModel(parseModel(bytes, format)))
        .catch(() => null);
      this.models.set(url, loading);
    }
    return loading;
  }

  // A released object URL will not be asked for again: its parsed model can go.
  private forgetUnusedModels() {
    const used = new Set([...this.shown.values()].map((entry) => entry.look.split(':').slice(2).join(':')));
    for (const [url, loading] of this.models) {
      if (used.has(url)) continue;
      this.models.delete(url);
      void loading.then((model) => model?.traverse(disposeGeometry));
    }
  }

  private remove(id: string, entry: Shown) {
    // Model clones share their materials with the loaded file; only a shape's material is its own.
    if (entry.look.startsWith('shape:')) {
      entry.holder.traverse((node) => ((node as Mesh).material as Material | undefined)?.dispose?.());
    }
    this.stage.remove(entry.holder);
    this.shown.delete(id);
  }

  dispose() {
    for (const [id, entry] of this.shown) this.remove(id, entry);
    this.shapes.dispose();
    for (const loading of this.models.values()) void loading.then((model) => model?.traverse(disposeGeometry));
    this.models.clear();
  }
}

function disposeGeometry(node: Object3D) {
  (node as Mesh).geometry?.dispose();
}
