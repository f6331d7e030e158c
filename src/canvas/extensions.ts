// Seams for parts of the canvas built elsewhere: the director desk shows its
// overlay here once it registers one; until then, opening a desk says that it
// is not available yet.
import type { ComponentType } from 'react';

export interface DirectorOverlayProps {
  /** The director node whose desk is shown. */
  nodeId: string;
  close(): void;
}

export const canvasExtensions: { directorOverlay?: ComponentType<DirectorOverlayProps> } = {};

export function registerDirectorOverlay(overlay: ComponentType<DirectorOverlayProps>): void {
  canvasExtensions.directorOverlay = overlay;
}
