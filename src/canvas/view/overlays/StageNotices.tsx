import { useEffect } from 'react';
import { useEditor, useEditorState } from '../editorContext';

const NOTICE_MS = 3200;

/** A short message over the tool dock that goes away by itself. */
export function Notice() {
  const editor = useEditor();
  const notice = useEditorState((state) => state.notice);
  useEffect(() => {
    if (!notice) return;
    const timer = setTimeout(() => editor.notice(undefined), NOTICE_MS);
    return () => clearTimeout(timer);
  }, [notice, editor]);
  if (!notice) return null;
  return (
    <div className="canvas-notice" role="status">
      {notice}
    </div>
  );
}

export function LoadingCover() {
  return (
    <div className="canvas-cover" data-overlay>
      <span className="cover-spinner" />
      正在恢复画布...
    </div>
  );
}
