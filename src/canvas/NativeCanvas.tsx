import { useEffect, useRef, useState } from 'react';
import { useStudio } from '../store/studio';
import { downloadText } from '../util/download';
import { canvasFileName } from './core/file';
import { CanvasDirectorOverlay } from './director/CanvasDirectorOverlay';
import { registerDirectorOverlay } from './extensions';
import { canvasFeatures } from './features/canvasFeatures';
import { FeatureLayers } from './features/FeatureLayers';
import './panorama/registerBody';
import { useCanvasDocument } from './persistence/useCanvasDocument';
import { createPageEditor } from './state/pageEditor';
import { EditorContext } from './view/editorContext';
import { CanvasStage } from './view/stage/CanvasStage';
import { TopBar } from './view/TopBar';
import { useCanvasKeyboard } from './view/useCanvasKeyboard';

registerDirectorOverlay(CanvasDirectorOverlay);

/** The infinite canvas of the current comic-drama project. */
export function NativeCanvas() {
  const projectId = useStudio((studio) => studio.currentProjectId);
  const projectName = useStudio((studio) => studio.projects.find((project) => project.id === studio.currentProjectId)?.name);
  const stage = useRef<HTMLDivElement>(null);
  const [editor] = useState(() => createPageEditor(stage, () => useStudio.getState().settings.imageModel));
  const status = useCanvasDocument(editor, projectId);
  useCanvasKeyboard(editor);
  // Answers that arrive after the page is gone change nothing and say nothing.
  useEffect(() => {
    const features = canvasFeatures(editor);
    features.resume();
    return features.dispose;
  }, [editor]);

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
          onOpenAssets={() => canvasFeatures(editor).pickers.open('upload')}
        />
        <CanvasStage editor={editor} loading={status.loading} stage={stage}>
          <FeatureLayers editor={editor} stage={stage} projectId={projectId} />
        </CanvasStage>
      </section>
    </EditorContext.Provider>
  );
}
