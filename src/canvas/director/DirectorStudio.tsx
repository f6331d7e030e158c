import { useEffect, useRef } from 'react';
import { directorPageAddress } from '../../../director/src/core/protocol/messages';
import type { DirectorLinkConnection, DirectorLinkNode } from './canvasShapes';
import { createDirectorLink, directorInstanceId, type DirectorReports } from './directorLink';
import { panoramaOffers } from './panoramaOffers';
import './directorStudio.css';

export interface DirectorStudioProps {
  /** The director node whose desk is open, as it is now. */
  node: DirectorLinkNode;
  nodes: readonly DirectorLinkNode[];
  connections: readonly DirectorLinkConnection[];
  reports: DirectorReports;
}

/**
 * The full-window overlay that shows the director desk for one node. Mount it
 * once per opening: a fresh overlay answers the desk's first ready message.
 */
export function DirectorStudio({ node, nodes, connections, reports }: DirectorStudioProps) {
  const dialog = useRef<HTMLDialogElement>(null);
  const frame = useRef<HTMLIFrameElement>(null);
  const latest = useRef({ node, reports });
  latest.current = { node, reports };
  const link = useRef<ReturnType<typeof createDirectorLink> | null>(null);
  // The page's address is fixed for the life of the overlay; a rename takes effect next time.
  const address = useRef(directorPageAddress(directorInstanceId(node.title))).current;

  useEffect(() => {
    const created = createDirectorLink(
      {
        ownOrigin: window.location.origin,
        frame: () => frame.current?.contentWindow ?? null,
        post: (message) => frame.current?.contentWindow?.postMessage(message, window.location.origin),
        node: () => ({ title: latest.current.node.title, project: latest.current.node.metadata.directorProject }),
      },
      {
        projectChanged: (project) => latest.current.reports.projectChanged(project),
        panoramaRemoved: (edgeId, sourceNodeId) => latest.current.reports.panoramaRemoved(edgeId, sourceNodeId),
        capture: (item) => latest.current.reports.capture(item),
        video: (video) => latest.current.reports.video(video),
        close: () => latest.current.reports.close(),
      },
    );
    link.current = created;
    const onMessage = (event: MessageEvent) => created.receive(event);
    window.addEventListener('message', onMessage);
    return () => {
      window.removeEventListener('message', onMessage);
      link.current = null;
    };
  }, []);

  useEffect(() => {
    link.current?.updateOffers(panoramaOffers(node.id, nodes, connections));
  }, [node.id, nodes, connections]);

  useEffect(() => {
    const element = dialog.current!;
    if (!element.open) element.showModal();
    return () => element.close();
  }, []);

  return (
    <dialog
      ref={dialog}
      className="director-studio"
      aria-label={`3D 导演台 · ${node.title}`}
      // The desk closes itself with its own button; Escape must not leave the canvas out of step.
      onCancel={(event) => event.preventDefault()}
    >
      <iframe ref={frame} className="director-studio-frame" title={`3D 导演台 · ${node.title}`} src={address} />
    </dialog>
  );
}
