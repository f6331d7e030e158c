import './view/canvas.css';
import { useLayoutEffect, useMemo, useRef, useState, type RefObject } from 'react';
import { useStudio } from '../store/studio';
import { downloadText } from '../util/download';
import { canvasFileName } from './core/file';
import { useCanvasDocument } from './persistence/useCanvasDocument';
import { createEditor, type Editor } from './state/editor';
import { createEditorStore } from './state/state';
import { EditorContext, useEditorState } from './view/editorContext';
import { Inspector } from './view/overlays/Inspector';
import { ActionMenu, CreateMenu } from './view/overlays/Menus';
import { MiniMap } from './view/overlays/MiniMap';
import { LoadingCover, Notice } from './view/overlays/StageNotices';
import { ToolDock } from './view/overlays/ToolDock';
import { ZoomDock } from './view/overlays/ZoomDock';
import { createPointerController } from './view/stage/pointerController';
import { Background, WorldLayer } from './view/stage/WorldLayer';
import { TopBar } from './view/TopBar';
import { useCanvasKeyboard } from './view/useCanvasKeyboard';

function Stage({ editor, loading, stage }: { editor: Editor; loading: boolean; stage: RefObject<HTMLDivElement | null> }) {
  const controller = useMemo(() => createPointerController(editor, () => stage.current), [editor]);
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
    return () => {
      observer.disconnect();
      element.removeEventListener('wheel', controller.onWheel);
      controller.dispose();
    };
  }, [editor, controller]);

  return (
    <div
      ref={stage}
      className={`canvas-stage cursor-${cursor}`}
      onPointerDown={controller.onPointerDown}
      onDoubleClick={controller.onDoubleClick}
      onContextMenu={controller.onContextMenu}
      onPointerOver={controller.onPointerOver}
      onPointerLeave={() => editor.setHovered(undefined)}
    >
      <Background />
      <WorldLayer />
      {minimapOpen && <MiniMap />}
      <ToolDock />
      <ZoomDock />
      <Inspector />
      {loading && <LoadingCover />}
      <CreateMenu />
      <ActionMenu />
      <Notice />
    </div>
  );
}

/** The infinite canvas of the current comic-drama project. */
export function NativeCanvas() {
  const projectId = useStudio((studio) => studio.currentProjectId);
  const projectName = useStudio((studio) => studio.projects.find((project) => project.id === studio.currentProjectId)?.name);
  const stage = useRef<HTMLDivElement>(null);
  const [editor] = useState(() =>
    createEditor(createEditorStore(), {
      stageOrigin: () => {
        const rect = stage.current?.getBoundingClientRect();
        return { x: rect?.left ?? 0, y: rect?.top ?? 0 };
      },
      windowSize: () => ({ width: window.innerWidth, height: window.innerHeight }),
      imageModel: () => useStudio.getState().settings.imageModel,
      confirm: (message) => window.confirm(message),
    }),
  );
  const status = useCanvasDocument(editor, projectId);
  useCanvasKeyboard(editor);

  const exportCanvas = () => downloadText(canvasFileName(projectName), editor.exportText(projectId), 'application/json');
  const importCanvas = async (file: File) => {
    try {
      editor.importText(await file.text());
    } catch (error) {
      window.alert(`无法导入画布：${(error as Error)?.message || '文件格式不正确'}`);
    }
  };

  return (
    <EditorContext.Provider value={editor}>
      <section className="canvas-page">
        <TopBar
          projectName={projectName}
          status={status}
          onExport={exportCanvas}
          onImport={importCanvas}
          onFit={editor.fitView}
          onOpenAssets={() => editor.notAvailable('素材上传')}
        />
        <Stage editor={editor} loading={status.loading} stage={stage} />
      </section>
    </EditorContext.Provider>
  );
}
