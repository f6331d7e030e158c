import { useEffect, useRef } from 'react';
import { useEditor } from '../editorContext';

/** The inline rename field that replaces a node's title. */
export function TitleEditor({ id, title }: { id: string; title: string }) {
  const editor = useEditor();
  const input = useRef<HTMLInputElement>(null);
  const cancelled = useRef(false);

  useEffect(() => {
    input.current?.focus();
    input.current?.select();
  }, []);

  return (
    <input
      ref={input}
      className="node-title-input"
      defaultValue={title}
      aria-label="节点标题"
      onBlur={(event) => {
        if (!cancelled.current) editor.finishRename(id, event.currentTarget.value);
      }}
      onKeyDown={(event) => {
        // Enter and Escape that end a Chinese input method's composition belong to it.
        if (event.nativeEvent.isComposing) return;
        if (event.key === 'Enter') event.currentTarget.blur();
        if (event.key === 'Escape') {
          cancelled.current = true;
          editor.cancelRename();
        }
      }}
    />
  );
}
