import { useEffect, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { X } from 'lucide-react';
import { isInputMethodKey } from '../util/enterKey';
import { focusablesIn, wrappedFocus } from './focusables';

export function Modal({ title, onClose, children }: { title: string; onClose: () => void; children: ReactNode }) {
  const dialog = useRef<HTMLElement>(null);
  // Taken while rendering, before a field inside the dialog takes focus.
  const [opener] = useState(() => (typeof document === 'undefined' ? null : (document.activeElement as HTMLElement | null)));

  useEffect(() => {
    const root = dialog.current;
    if (root && !root.contains(document.activeElement)) (focusablesIn(root)[0] ?? root).focus();
    // Focus goes back to whatever opened the dialog, if it is still on the page.
    return () => {
      if (opener?.isConnected) opener.focus();
    };
  }, [opener]);

  function onKeyDown(event: KeyboardEvent<HTMLElement>) {
    // Escape while an input method composes only drops the candidates.
    if (event.key === 'Escape' && !isInputMethodKey(event)) {
      event.stopPropagation();
      onClose();
      return;
    }
    if (event.key !== 'Tab' || !dialog.current) return;
    // The page behind stays out of reach while the dialog is open.
    const target = wrappedFocus(focusablesIn(dialog.current), document.activeElement, event.shiftKey);
    if (target) {
      event.preventDefault();
      target.focus();
    }
  }

  return (
    <div
      className="modal-backdrop"
      // Only a press on the dimmed backdrop itself closes; presses inside the dialog bubble up here too.
      onMouseDown={(event) => event.target === event.currentTarget && onClose()}
    >
      <section ref={dialog} className="modal" role="dialog" aria-modal="true" aria-label={title} tabIndex={-1} onKeyDown={onKeyDown}>
        <header className="modal-head">
          <h2>{title}</h2>
          <button type="button" className="icon-button" aria-label="关闭" title="关闭" onClick={onClose}>
            <X size={18} />
          </button>
        </header>
        <div className="modal-body">{children}</div>
      </section>
    </div>
  );
}
