// Draws mannequins side by side for looking at them: every cell is one character in its own
// small scene, seen straight from the front or the left side with an orthographic camera.
import {
  AmbientLight, Color, DirectionalLight, GridHelper, Group, OrthographicCamera, Scene, WebGLRenderer,
} from 'three';
import { CharacterFigure } from '../../../director/src/view/mannequin/characterFigure';
import { SkinnedFigure } from '../../../director/src/view/mannequin/skinnedFigure';
import { loadMannequinTemplate, type MannequinTemplate } from '../../../director/src/view/mannequin/mannequinModel';
import type { PoseControls } from '../../../director/src/core/rig/controls';
import { BODY_TYPES } from '../../../director/src/core/rig/bodyTypes';
import { POSE_PRESETS } from '../../../director/src/core/rig/presets';

export interface SheetCell {
  label: string;
  bodyType: string;
  controls: PoseControls;
  view: 'front' | 'side';
  color?: string;
}

export interface SheetLayout {
  title: string;
  columns: number;
  cells: SheetCell[];
  /** Draw the shape-built stand-in instead of the skinned model. */
  procedural?: boolean;
  cellWidth?: number;
  cellHeight?: number;
  zoom?: number;
}

/** What a sheet shows: every body type standing, or every preset on one body type. */
export interface SheetRequest {
  title: string;
  subject: 'body-types' | 'presets';
  bodyType?: string;
  procedural?: boolean;
  /** Only these presets (ids), for a closer look. */
  presetIds?: string[];
  cellWidth?: number;
  cellHeight?: number;
}

const PRESETS_PER_ROW = 10;

/** Body types: one row from the front, one from the side. Presets: rows of ten, front then side. */
export function sheetLayout(request: SheetRequest): SheetLayout {
  const views = ['front', 'side'] as const;
  if (request.subject === 'body-types') {
    const cells = views.flatMap((view) =>
      BODY_TYPES.map((type) => ({ label: type.label, bodyType: type.id, controls: {}, view })),
    );
    return { ...sizes(request), title: request.title, columns: BODY_TYPES.length, cells, procedural: request.procedural };
  }
  const presets = request.presetIds ? POSE_PRESETS.filter((p) => request.presetIds!.includes(p.id)) : POSE_PRESETS;
  const cells: SheetCell[] = [];
  for (let start = 0; start < presets.length; start += PRESETS_PER_ROW) {
    const row = presets.slice(start, start + PRESETS_PER_ROW);
    for (const view of views) {
      row.forEach((preset, i) =>
        cells.push({
          label: preset.label,
          bodyType: request.bodyType ?? 'mannequin',
          controls: preset.controls,
          view,
          color: PALETTE[(start + i) % PALETTE.length],
        }),
      );
    }
  }
  const columns = Math.min(PRESETS_PER_ROW, presets.length);
  return { ...sizes(request), title: request.title, columns, cells, procedural: request.procedural };
}

const sizes = (request: SheetRequest) => ({ cellWidth: request.cellWidth, cellHeight: request.cellHeight });

const PALETTE = ['#4F8EF7', '#E0524D', '#E91E63', '#F2A900', '#9C4DCC', '#12B886', '#00B8D9', '#FF7A45'];
const VIEW_HEIGHT = 2.5;

function cellScene() {
  const scene = new Scene();
  scene.background = new Color('#1b2230');
  scene.add(new AmbientLight(0xffffff, 1.15));
  const sun = new DirectionalLight(0xffffff, 1.2);
  sun.position.set(8, 10, 6);
  scene.add(sun);
  const grid = new GridHelper(4, 8, '#2A4065', '#2A4065');
  scene.add(grid);
  return scene;
}

async function figureFor(cell: SheetCell, index: number, template: Promise<MannequinTemplate>) {
  const figure = new CharacterFigure(
    { bodyType: cell.bodyType, color: cell.color ?? PALETTE[index % PALETTE.length], controls: cell.controls },
    () => {},
    template,
  );
  await template.catch(() => undefined);
  await Promise.resolve();
  return figure;
}

async function renderSheet(request: SheetRequest): Promise<{ width: number; height: number; failures: string[] }> {
  const layout = sheetLayout(request);
  const cellWidth = layout.cellWidth ?? 170;
  const cellHeight = layout.cellHeight ?? 250;
  const rows = Math.ceil(layout.cells.length / layout.columns);
  const width = layout.columns * cellWidth;
  const height = rows * cellHeight;
  document.getElementById('title')!.textContent = layout.title;
  const grid = document.getElementById('grid')!;
  grid.replaceChildren();

  const renderer = new WebGLRenderer({ antialias: true, preserveDrawingBuffer: true });
  renderer.setPixelRatio(1);
  renderer.setSize(width, height);
  renderer.setScissorTest(true);
  grid.appendChild(renderer.domElement);

  const template = layout.procedural ? Promise.reject(new Error('stand-in requested')) : loadMannequinTemplate();
  template.catch(() => undefined);
  const failures: string[] = [];
  if (!layout.procedural) {
    await template.then(
      (loaded) => {
        // Pose one copy outside the figure so that a failure is reported with its reason.
        try {
          const probe = new SkinnedFigure(loaded);
          probe.pose('mannequin', {});
          probe.dispose();
        } catch (error) {
          failures.push(`posing failed: ${(error as Error).stack}`);
        }
      },
      (error) => failures.push(`model failed to load: ${(error as Error).message}`),
    );
  }
  for (const [index, cell] of layout.cells.entries()) {
    const column = index % layout.columns;
    const row = Math.floor(index / layout.columns);
    const scene = cellScene();
    const figure = await figureFor(cell, index, template);
    if (!layout.procedural && figure.isProcedural) failures.push(`${cell.label}: fell back to the stand-in`);
    const holder = new Group();
    holder.add(figure.group);
    scene.add(holder);

    const aspect = cellWidth / cellHeight;
    const viewHeight = VIEW_HEIGHT * (layout.zoom ?? 1);
    const camera = new OrthographicCamera((-viewHeight * aspect) / 2, (viewHeight * aspect) / 2, viewHeight - 0.15, -0.15, 0.1, 50);
    if (cell.view === 'front') camera.position.set(0, 0, 10);
    else camera.position.set(10, 0, 0);
    camera.lookAt(0, 0, 0);
    camera.updateProjectionMatrix();

    const x = column * cellWidth;
    const y = height - (row + 1) * cellHeight;
    renderer.setViewport(x, y, cellWidth, cellHeight);
    renderer.setScissor(x, y, cellWidth, cellHeight);
    renderer.render(scene, camera);

    const label = document.createElement('div');
    label.className = 'label';
    label.style.left = `${x + 6}px`;
    label.style.top = `${row * cellHeight + 4}px`;
    label.textContent = `${cell.label} · ${cell.view === 'front' ? '正面' : '侧面'} · 标签 ${figure.labelHeight.toFixed(2)}`;
    grid.appendChild(label);
    figure.dispose();
  }
  renderer.dispose();
  return { width: width + 16, height: height + 40, failures };
}

declare global {
  interface Window {
    renderSheet: typeof renderSheet;
  }
}
window.renderSheet = renderSheet;
