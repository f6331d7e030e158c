import type { DirectorPanorama } from '../../../director/src/core/protocol/messages';
import type { DirectorLinkConnection, DirectorLinkNode } from './canvasShapes';

/**
 * The panoramas the desk of `directorId` may use: panorama nodes with media
 * connected into it, in connection order.
 */
export function panoramaOffers(
  directorId: string,
  nodes: readonly DirectorLinkNode[],
  connections: readonly DirectorLinkConnection[],
): DirectorPanorama[] {
  const byId = new Map(nodes.map((node) => [node.id, node]));
  const offers: DirectorPanorama[] = [];
  for (const connection of connections) {
    if (connection.toNodeId !== directorId) continue;
    const source = byId.get(connection.fromNodeId);
    if (source?.type !== 'panorama' || !source.metadata.url) continue;
    offers.push({
      edgeId: connection.id,
      sourceNodeId: source.id,
      imageUrl: source.metadata.url,
      fileName: source.title,
      projectionMode: 'equirectangular',
    });
  }
  return offers;
}
