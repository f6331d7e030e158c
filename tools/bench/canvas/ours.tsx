import '../../../src/styles.css';
import { createRoot } from 'react-dom/client';
import { readStoredDocument } from '../../../src/canvas/core/read';
import { createPageEditor } from '../../../src/canvas/state/pageEditor';
import { EditorContext } from '../../../src/canvas/view/editorContext';
import { CanvasStage } from '../../../src/canvas/view/stage/CanvasStage';
import { generateGraph } from './graph';
import { animate, painted, recordFrames, tourViewport } from './frames';

const stage = { current: null as HTMLDivElement | null };
const editor = createPageEditor(stage, () => '');
let stopFrames = () => recordFrames()();

document.body.style.height = '100vh';
document.getElementById('root')!.style.cssText = 'position: fixed; inset: 0; display: grid;';

window.bench = {
  graphText: () => JSON.stringify(generateGraph()),
  async load(text) {
    const started = performance.now();
    const { content, viewport } = readStoredDocument(JSON.parse(text));
    editor.load(content, viewport);
    createRoot(document.getElementById('root')!).render(
      <EditorContext.Provider value={editor}>
        <CanvasStage editor={editor} loading={false} stage={stage} />
      </EditorContext.Provider>,
    );
    while (!document.querySelector('.canvas-node') || !document.querySelector('[data-connection-id]')) await painted();
    // Cards join a few per frame: the render is complete once their number stops growing.
    let cards = 0;
    while (cards !== (cards = document.querySelectorAll('.canvas-node').length)) await painted();
    return performance.now() - started;
  },
  setView: (viewport) => editor.setViewport(viewport),
  tour: (ms) => animate(ms, (elapsed) => editor.setViewport(tourViewport(elapsed, ms))),
  async selectForDrag(count) {
    editor.setViewport({ x: 0, y: 0, zoom: 0.25 });
    await painted();
    const { nodes } = editor.store.getState().content;
    const chosen = nodes.filter((node) => node.type !== 'group' && node.position.x < 4500 && node.position.y < 2600).slice(0, count);
    editor.setSelection(chosen.map((node) => node.id));
    while (document.querySelectorAll('.canvas-node.selected').length < chosen.length) await painted();
    const head = document.querySelector(`[data-node-id="${chosen[0].id}"] .node-head`)!.getBoundingClientRect();
    return { x: head.left + 20, y: head.top + head.height / 2 };
  },
  startFrames() {
    stopFrames = recordFrames();
  },
  stopFrames: () => stopFrames(),
  async edits(count) {
    const { nodes } = editor.store.getState().content;
    for (let index = 0; index < count; index += 1) {
      editor.selectOnly(nodes[100 + index].id);
      editor.nudge(1, 0);
    }
    await painted();
    return editor.store.getState().history.past.length;
  },
};
