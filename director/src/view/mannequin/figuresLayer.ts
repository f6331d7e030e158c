import { Group, type Object3D } from 'three';
import type { DirectorState } from '../../core/editor/state';
import type { DirectorProject } from '../../core/project/types';
import { controlsAtTime } from '../../core/rig/poseEvaluation';
import { CharacterFigure } from './characterFigure';
import type { MannequinTemplate } from './mannequinModel';
import { placeHolder } from '../placeHolder';

interface Shown {
  holder: Group;
  figure: CharacterFigure;
}

/**
 * Draws every character of the project on the stage with its own mannequin, posed as the
 * timeline shows it at the current time. Work is done only when the project or the time changed,
 * and a figure re-poses only when its own pose did.
 */
export class FiguresLayer {
  private readonly shown = new Map<string, Shown>();
  private project: DirectorProject | null = null;
  private time = Number.NaN;

  constructor(
    private readonly stage: Object3D,
    private readonly requestRender: () => void,
    private readonly template?: Promise<MannequinTemplate>,
  ) {}

  sync(state: DirectorState) {
    if (state.project === this.project && state.timelineTime === this.time) return;
    this.project = state.project;
    this.time = state.timelineTime;
    const present = new Set<string>();
    const controlsOf = controlsAtTime(state.project, state.timelineTime);
    for (const object of state.project.objects) {
      if (object.kind !== 'character') continue;
      present.add(object.id);
      const look = {
        bodyType: object.bodyType,
        color: object.color ?? '#4F8EF7',
        controls: controlsOf(object),
      };
      let entry = this.shown.get(object.id);
      if (entry) {
        entry.figure.update(look);
      } else {
        const figure = new CharacterFigure(look, this.requestRender, ...(this.template ? [this.template] : []));
        const holder = new Group();
        holder.name = object.id;
        holder.add(figure.group);
        this.stage.add(holder);
        entry = { holder, figure };
        this.shown.set(object.id, entry);
      }
      placeHolder(entry.holder, object);
    }
    for (const [id, entry] of this.shown) {
      if (!present.has(id)) this.remove(id, entry);
    }
    this.requestRender();
  }

  /** Height of a character's name label over its origin, once its figure is known. */
  labelHeight(id: string): number | undefined {
    return this.shown.get(id)?.figure.labelHeight;
  }

  /** Takes every figure off the stage and frees what they own (the shared model stays). */
  dispose() {
    for (const [id, entry] of this.shown) this.remove(id, entry);
  }

  private remove(id: string, entry: Shown) {
    entry.figure.dispose();
    this.stage.remove(entry.holder);
    this.shown.delete(id);
  }
}
