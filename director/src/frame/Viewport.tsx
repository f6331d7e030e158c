import { useEffect, useRef } from 'react';
import { attachSceneEditing } from '../view/gizmo/sceneEditing';
import { SceneView } from '../view/SceneView';
import { useDesk } from './deskContext';

/** The 3D view ("3D视口"): created with its box, released with it. */
export function Viewport() {
  const desk = useDesk();
  const host = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const view = new SceneView(host.current!);
    desk.view.current = view;
    const editing = attachSceneEditing(view, desk.editor);
    const sync = (state: ReturnType<typeof desk.editor.getState>) => {
      view.sync(state);
      editing.sync(view.shownState(state));
    };
    sync(desk.editor.getState());
    const unsubscribe = desk.editor.store.subscribe(sync);
    return () => {
      unsubscribe();
      editing.dispose();
      desk.view.current = null;
      view.dispose();
    };
  }, [desk]);
  return <div ref={host} className="scene-view" aria-label="3D视口" role="region" />;
}
