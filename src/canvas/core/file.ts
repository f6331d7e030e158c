// The two written forms of a canvas: the body stored on the service and the
// exported canvas file.
import type { CanvasContent, CanvasDocument, Viewport } from './types';

export function storedDocument(content: CanvasContent, viewport: Viewport): CanvasDocument {
  return {
    nodes: content.nodes as CanvasDocument['nodes'],
    edges: content.connections as CanvasDocument['edges'],
    viewport,
    backgroundMode: content.backgroundMode,
  };
}

export function canvasFileText(projectId: string, content: CanvasContent, viewport: Viewport): string {
  const file = {
    version: 1,
    projectId,
    viewport,
    backgroundMode: content.backgroundMode,
    nodes: content.nodes,
    connections: content.connections,
  };
  return JSON.stringify(file, null, 2);
}

export function canvasFileName(projectName: string | undefined): string {
  return `${projectName || 'canvas'}.canvas.json`;
}
