import { useMemo } from 'react';
import { resolveMediaUrl } from '../../api';
import { useStudio } from '../../store/studio';
import { userMessage } from '../../util/failureText';
import type { DirectorOverlayProps } from '../extensions';
import type { Editor } from '../state/editor';
import { uploadAsset } from '../media/assetService';
import { useEditor, useEditorState } from '../view/editorContext';
import { addDirectorOutput, withDirectorProject, withoutConnection } from './directorEdits';
import type { DirectorReports } from './directorLink';
import { captureMetadata, placeCapture, placeVideo, videoMetadata } from './directorOutputs';
import { DirectorStudio } from './DirectorStudio';

/** Stores a desk output in the project's library; answers the address to show it at. */
async function upload(projectId: string, kind: 'image' | 'video', name: string, file: Blob): Promise<string> {
  return resolveMediaUrl(await uploadAsset({ projectId, kind, name, file }, () => {}));
}

/**
 * What the canvas does with one desk's reports. Uploads run side by side; each
 * output lands where the node's outputs stand when its own answer comes.
 */
function canvasReports(editor: Editor, nodeId: string, close: () => void): DirectorReports {
  const currentProject = () => useStudio.getState().currentProjectId;
  const addOutput = (kind: 'image' | 'video', place: Parameters<typeof addDirectorOutput>[3], metadata: Parameters<typeof addDirectorOutput>[4]) =>
    editor.perform(addDirectorOutput(editor.store.getState().content, nodeId, kind, place, metadata));
  return {
    projectChanged: (project) => editor.changeOutsideHistory((content) => withDirectorProject(content, nodeId, project)),
    panoramaRemoved: (edgeId) => editor.changeOutsideHistory((content) => withoutConnection(content, edgeId)),
    capture({ dataUrl, fileName }) {
      const projectId = currentProject();
      if (!projectId) return;
      fetch(dataUrl)
        .then((answer) => answer.blob())
        .then((file) => upload(projectId, 'image', fileName, file))
        .then((url) => addOutput('image', (director, outgoing) => placeCapture(director, fileName, outgoing), captureMetadata(url)))
        .catch((error) => window.alert(`截图发送到画布失败：${userMessage(error)}`));
    },
    video({ blob, fileName, width, height, durationSeconds }) {
      const projectId = currentProject();
      if (!projectId) return;
      upload(projectId, 'video', fileName, blob)
        .then((url) =>
          addOutput(
            'video',
            (director, outgoing) => placeVideo(director, fileName, outgoing, width, height),
            videoMetadata(url, width, height, durationSeconds),
          ),
        )
        .catch((error) => window.alert(`导演台视频发送失败：${userMessage(error)}`));
    },
    close,
  };
}

/** The desk of one director node over the canvas, fed from the editor and reporting to it. */
export function CanvasDirectorOverlay({ nodeId, close }: DirectorOverlayProps) {
  const editor = useEditor();
  const node = useEditorState((state) => state.content.nodes.find((candidate) => candidate.id === nodeId));
  const nodes = useEditorState((state) => state.content.nodes);
  const connections = useEditorState((state) => state.content.connections);
  const reports = useMemo(() => canvasReports(editor, nodeId, close), [editor, nodeId, close]);
  return node ? <DirectorStudio node={node} nodes={nodes} connections={connections} reports={reports} /> : null;
}
