// React Flow rendering the same graph, set up as its documentation advises
// for large graphs: memoised custom nodes, only visible elements rendered.
import '@xyflow/react/dist/style.css';
import '../../../src/styles.css';
import './reactflow.css';
import { Background, BackgroundVariant, Handle, Position, ReactFlow, ReactFlowProvider, useNodesState, useReactFlow, type Edge, type Node, type NodeProps } from '@xyflow/react';
import { memo, useEffect } from 'react';
import { createRoot } from 'react-dom/client';
import type { CanvasDocument } from '../../../src/canvas/core/types';
import { generateGraph } from './graph';
import { animate, painted, recordFrames, tourViewport } from './frames';

type CardData = { title: string; content: string; kind: string };

const Card = memo(function Card({ data }: NodeProps<Node<CardData>>) {
  return (
    <div className={`rf-card kind-${data.kind}`}>
      <header>{data.title}</header>
      <p>{data.content}</p>
      {data.kind !== 'group' && (
        <>
          <Handle type="target" position={Position.Left} />
          <Handle type="source" position={Position.Right} />
        </>
      )}
    </div>
  );
});

const nodeTypes = { card: Card };
let stopFrames = () => recordFrames()();

function Flow({ initialNodes, edges, onReady }: { initialNodes: Node<CardData>[]; edges: Edge[]; onReady: () => void }) {
  const [nodes, setNodes, onNodesChange] = useNodesState(initialNodes);
  const flow = useReactFlow();
  useEffect(() => {
    window.bench.tour = (ms) => animate(ms, (elapsed) => void flow.setViewport(tourViewport(elapsed, ms)));
    window.bench.selectForDrag = async (count) => {
      await flow.setViewport({ x: 0, y: 0, zoom: 0.25 });
      const chosen = new Set(
        initialNodes.filter((node) => node.data.kind !== 'group' && node.position.x < 4500 && node.position.y < 2600).slice(0, count).map((node) => node.id),
      );
      setNodes((current) => current.map((node) => (chosen.has(node.id) ? { ...node, selected: true } : node)));
      await painted();
      await painted();
      const first = [...chosen][0];
      const box = document.querySelector(`.react-flow__node[data-id="${first}"] header`)!.getBoundingClientRect();
      return { x: box.left + 20, y: box.top + box.height / 2 };
    };
    onReady();
  }, [flow, setNodes, initialNodes, onReady]);
  return (
    <ReactFlow
      nodes={nodes}
      edges={edges}
      onNodesChange={onNodesChange}
      nodeTypes={nodeTypes}
      defaultViewport={{ x: 0, y: 0, zoom: 0.6 }}
      minZoom={0.05}
      maxZoom={4}
      onlyRenderVisibleElements
      proOptions={{ hideAttribution: true }}
    >
      <Background variant={BackgroundVariant.Dots} gap={48} size={1} color="#393940" />
    </ReactFlow>
  );
}

document.body.style.height = '100vh';
document.getElementById('root')!.style.cssText = 'position: fixed; inset: 0;';

window.bench = {
  graphText: () => JSON.stringify(generateGraph()),
  async load(text) {
    const started = performance.now();
    const document_ = JSON.parse(text) as CanvasDocument;
    const nodes: Node<CardData>[] = document_.nodes.map((node) => ({
      id: node.id,
      type: 'card',
      position: node.position,
      width: node.width,
      height: node.height,
      style: { width: node.width, height: node.height },
      zIndex: node.type === 'group' ? -1 : 0,
      data: { title: node.title, content: node.metadata.content ?? '', kind: node.type },
    }));
    const edges: Edge[] = document_.edges.map((edge) => ({ id: edge.id, source: edge.fromNodeId, target: edge.toNodeId }));
    let ready!: () => void;
    const mounted = new Promise<void>((resolve) => (ready = resolve));
    createRoot(document.getElementById('root')!).render(
      <ReactFlowProvider>
        <Flow initialNodes={nodes} edges={edges} onReady={ready} />
      </ReactFlowProvider>,
    );
    await mounted;
    while (!document.querySelector('.react-flow__node') || !document.querySelector('.react-flow__edge')) await painted();
    await painted();
    return performance.now() - started;
  },
  tour: () => Promise.reject(new Error('not loaded')),
  selectForDrag: () => Promise.reject(new Error('not loaded')),
  startFrames() {
    stopFrames = recordFrames();
  },
  stopFrames: () => stopFrames(),
  edits: () => Promise.resolve(0),
};
