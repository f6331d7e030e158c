import '../canvas.css';
import { useLayoutEffect, useMemo, type ReactNode, type RefObject } from 'react';
import { canvasExtensions } from '../../extensions';
import type { Editor } from '../../state/editor';
import { useEditorState } from '../editorContext';
import { Inspector } from '../overlays/Inspector';
import { ActionMenu, CreateMenu } from '../overlays/Menus';
import { MiniMap } from '../overlays/MiniMap';
import { LoadingCover, Notice } from '../overlays/StageNotices';
import { ToolDock } from '../overlays/ToolDock';
import { ZoomDock } from '../overlays/ZoomDock';
import { createPointerController } from './pointerController';
import { createDrawnLayer } from './drawnLayer';
import { Background, WorldLayer } from './WorldLayer';

/** The director desk over the whole window, while its node exists. */
function DirectorSlot({ editor }: { editor: Editor }) {
  const nodeId = useEditorState((state) =>
    state.openDirectorId && state.content.nodes.some((node) => node.id === state.openDirectorId && node.type === 'director')
      ? state.openDirectorId
      : undefined,
  );
  const Overlay = canvasExtensions.directorOverlay;
  return nodeId && Overlay ? <Overlay nodeId={nodeId} close={editor.closeDirector} /> : null;
}

interface CanvasStageProps {
  editor: Editor;
  loading: boolean;
  stage: RefObject<HTMLDivElement | null>;
  /** Layers of the page's features, over the stage's own. */
  children?: ReactNode;
}

/** The plane with its world layer and the overlays above it. */
export function CanvasStage({ editor, loading, stage, children }: CanvasStageProps) {
  const drawn = useMemo(() => createDrawnLayer(editor.store), [editor]);
  const controller = useMemo(() => createPointerController(editor, () => stage.current, drawn), [editor, stage, drawn]);
  const minimapOpen = useEditorState((state) => state.minimapOpen);
  const cursor = useEditorState((state) => (state.tool === 'pan' || state.spaceHeld ? 'hand' : 'arrow'));

  useLayoutEffect(() => {
    const element = stage.current!;
    const measure = () => editor.setStageSize({ width: element.clientWidth, height: element.clientHeight });
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    // React's wheel listener is passive; zooming must keep the page from scrolling.
    element.addEventListener('wheel', controller.onWheel, { passive: false });
    element.addEventListener('gesturestart', controller.onGestureStart);
    element.addEventListener('gesturechange', controller.onGestureChange);
    return () => {
      observer.disconnect();
      element.removeEventListener('wheel', controller.onWheel);
      element.removeEventListener('gesturestart', controller.onGestureStart);
      element.removeEventListener('gesturechange', controller.onGestureChange);
      controller.dispose();
    };
  }, [editor, controller, stage]);

  return (
    <div
      ref={stage}
      className={`canvas-stage cursor-${cursor}`}
      onPointerDown={controller.onPointerDown}
      onDoubleClick={controller.onDoubleClick}
      onContextMenu={controller.onContextMenu}
      onPointerOver={controller.onPointerOver}
      onPointerMove={controller.onPointerMove}
      onPointerLeave={() => editor.setHovered(undefined)}
    >
      <Background />
      <WorldLayer drawn={drawn} />
      {minimapOpen && <MiniMap />}
      <ToolDock />
      <ZoomDock />
      <Inspector />
      {loading && <LoadingCover />}
      <CreateMenu />
      <ActionMenu />
      <Notice />
      <DirectorSlot editor={editor} />
      {children}
    </div>
  );
}
