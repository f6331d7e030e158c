import { CanvasTexture, LinearFilter, Sprite, SpriteMaterial, SRGBColorSpace } from 'three';

/** Just above the top of the body, lens and reel lines, in the marker's frame. */
const LABEL_BASE_Y = 0.4075;
// The same pill as the characters' names: 12 px text, 10 px padding, 24 px tall, sized in the
// scene at 3/400 of a unit per pixel so it shrinks and grows with distance like the marker.
const SCENE_UNITS_PER_PIXEL = 3 / 400;
const FONT_PX = 12;
const PADDING_PX = 10;
const HEIGHT_PX = 24;
// Drawn at four times its size so the text stays sharp when the marker is seen up close.
const DENSITY = 4;

export interface LabelColours {
  /** "r g b" triples as the theme's custom properties hold them. */
  panel: string;
  text: string;
}

const triple = (value: string, fallback: string) => (/^\s*\d+\s+\d+\s+\d+\s*$/.test(value) ? value.trim() : fallback).split(/\s+/).join(', ');

/** The theme's panel and text colours as the page holds them. */
export function themeLabelColours(root: Element): LabelColours {
  const style = getComputedStyle(root);
  return { panel: style.getPropertyValue('--panel'), text: style.getPropertyValue('--text') };
}

/**
 * A camera position's name over its marker. It always faces the viewer and is drawn over the
 * scene, so the name stays readable behind figures; the picture is painted only when the name
 * or the theme changes, never per frame.
 */
export class CameraNameLabel {
  readonly sprite: Sprite;
  private readonly material = new SpriteMaterial({ transparent: true, depthTest: false, depthWrite: false, visible: false });
  private painted = '';

  constructor() {
    this.sprite = new Sprite(this.material);
    this.sprite.name = 'camera-name';
    this.sprite.center.set(0.5, 0);
    this.sprite.position.set(0, LABEL_BASE_Y, 0);
    this.sprite.renderOrder = 10;
    // The name is not a handle: clicks pass to the marker's own box.
    this.sprite.raycast = () => undefined;
  }

  show(name: string, colours: LabelColours) {
    const key = `${name}\n${colours.panel}\n${colours.text}`;
    if (key === this.painted) return;
    const canvas = document.createElement('canvas');
    const context = canvas.getContext('2d');
    // Without a picture the sprite would draw as a blank square: it stays hidden instead.
    if (!context) return;
    this.painted = key;
    const font = `${FONT_PX * DENSITY}px "Noto Sans SC", "PingFang SC", "Microsoft YaHei", sans-serif`;
    context.font = font;
    const widthPx = Math.ceil(context.measureText(name).width / DENSITY) + 2 * PADDING_PX;
    canvas.width = widthPx * DENSITY;
    canvas.height = HEIGHT_PX * DENSITY;
    // Resizing the canvas resets its drawing state.
    context.font = font;
    const radius = canvas.height / 2;
    context.fillStyle = `rgba(${triple(colours.panel, '26 26 26')}, 0.92)`;
    context.beginPath();
    context.roundRect(0, 0, canvas.width, canvas.height, radius);
    context.fill();
    context.fillStyle = `rgb(${triple(colours.text, '255 255 255')})`;
    context.textAlign = 'center';
    context.textBaseline = 'middle';
    context.fillText(name, canvas.width / 2, canvas.height / 2);

    const texture = new CanvasTexture(canvas);
    texture.colorSpace = SRGBColorSpace;
    texture.minFilter = LinearFilter;
    texture.generateMipmaps = false;
    this.material.map?.dispose();
    this.material.map = texture;
    this.material.visible = true;
    this.material.needsUpdate = true;
    this.sprite.scale.set(widthPx * SCENE_UNITS_PER_PIXEL, HEIGHT_PX * SCENE_UNITS_PER_PIXEL, 1);
  }

  dispose() {
    this.material.map?.dispose();
    this.material.dispose();
  }
}
