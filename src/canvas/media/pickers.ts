// The page's hidden file choosers: which one opens, and for which node.

export type PickerKind = 'upload' | 'replace' | 'panorama';

export interface Pickers {
  register(kind: PickerKind, input: HTMLInputElement | null): void;
  /** Opens a chooser; must run inside the click that asked for it. */
  open(kind: PickerKind, nodeId?: string): void;
  /** The node the last chooser was opened for. */
  target(): string | undefined;
}

export function createPickers(): Pickers {
  const inputs = new Map<PickerKind, HTMLInputElement>();
  let nodeId: string | undefined;
  return {
    register(kind, input) {
      if (input) inputs.set(kind, input);
      else inputs.delete(kind);
    },
    open(kind, target) {
      nodeId = target;
      inputs.get(kind)?.click();
    },
    target: () => nodeId,
  };
}
