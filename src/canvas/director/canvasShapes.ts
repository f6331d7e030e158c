// The parts of canvas nodes and connections the director links read. Kept
// structural so that the canvas's own records fit them as they are.

export interface DirectorLinkNode {
  id: string;
  type: string;
  title: string;
  position: { x: number; y: number };
  width: number;
  height: number;
  metadata: { url?: string; directorProject?: unknown };
}

export interface DirectorLinkConnection {
  id: string;
  fromNodeId: string;
  toNodeId: string;
}
