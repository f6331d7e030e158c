import { Group } from 'three';
import { bodyTypeProfile } from '../../core/rig/bodyTypes';
import type { PoseControls } from '../../core/rig/controls';
import { loadMannequinTemplate, type MannequinTemplate } from './mannequinModel';
import { ProceduralFigure } from './proceduralFigure';
import { poseKey } from './poseKey';
import { SkinnedFigure } from './skinnedFigure';

/** What a character's figure shows. */
export interface FigureLook {
  bodyType: string | undefined;
  color: string;
  controls: PoseControls | undefined;
}


/**
 * The mannequin of one character: nothing while the model loads, then its own posed copy of the
 * skinned model, or the shape-built mannequin when the model cannot be loaded or posed. It
 * re-poses only when the body type or the controls change, and re-tints only on a new colour.
 */
export class CharacterFigure {
  readonly group = new Group();
  /** Height of the name label: the body type's table value until the figure has been measured. */
  labelHeight: number;
  private look: FigureLook;
  private skinned: SkinnedFigure | null = null;
  private procedural: ProceduralFigure | null = null;
  private shownPose = '';
  private shownColor = '';
  private disposed = false;

  /** `onChange` is told whenever the drawing or the label height changed outside `update`. */
  constructor(
    look: FigureLook,
    private readonly onChange: () => void = () => {},
    template: Promise<MannequinTemplate> = loadMannequinTemplate(),
  ) {
    this.look = look;
    this.labelHeight = bodyTypeProfile(look.bodyType).labelHeight;
    template.then(
      (loaded) => {
        if (this.disposed) return;
        try {
          this.skinned = new SkinnedFigure(loaded);
          this.group.add(this.skinned.root);
        } catch {
          this.skinned = null;
        }
        this.show();
        this.onChange();
      },
      () => {
        if (this.disposed) return;
        this.show();
        this.onChange();
      },
    );
  }

  /** Whether the model is still loading (nothing is drawn meanwhile). */
  get loading(): boolean {
    return !this.skinned && !this.procedural;
  }

  /** Whether the figure is the shape-built stand-in. */
  get isProcedural(): boolean {
    return this.procedural !== null;
  }

  update(look: FigureLook) {
    this.look = look;
    if (!this.loading) this.show();
  }

  dispose() {
    this.disposed = true;
    this.skinned?.dispose();
    this.procedural?.dispose();
    this.group.clear();
  }

  private show() {
    const { look } = this;
    const pose = poseKey(look.bodyType, look.controls);
    if (this.skinned) {
      if (look.color !== this.shownColor) this.skinned.setColor(look.color);
      this.shownColor = look.color;
      if (pose === this.shownPose) return;
      try {
        this.labelHeight = this.skinned.pose(look.bodyType, look.controls) ?? bodyTypeProfile(look.bodyType).labelHeight;
        this.shownPose = pose;
        return;
      } catch {
        this.group.remove(this.skinned.root);
        this.skinned.dispose();
        this.skinned = null;
      }
    }
    this.showProcedural(pose);
  }

  private showProcedural(pose: string) {
    const { look } = this;
    const bodyType = bodyTypeProfile(look.bodyType).id;
    if (this.procedural && this.procedural.bodyType !== bodyType) {
      this.group.remove(this.procedural.root);
      this.procedural.dispose();
      this.procedural = null;
    }
    if (!this.procedural) {
      this.procedural = new ProceduralFigure(bodyType, look.color);
      this.group.add(this.procedural.root);
      this.shownPose = '';
    }
    this.procedural.setColor(look.color);
    this.shownColor = look.color;
    if (pose !== this.shownPose) this.procedural.pose(look.controls);
    this.shownPose = pose;
    this.labelHeight = bodyTypeProfile(bodyType).labelHeight;
  }
}
