import { useEffect, useRef } from 'react';
import { SceneView } from '../view/SceneView';
import { useDesk } from './deskContext';

/** The 3D view ("3D视口"): created with its box, released with it. */
export function Viewport() {
  const desk = useDesk();
  const host = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const view = new SceneView(host.current!);
    desk.view.current = view;
    view.sync(desk.editor.getState());
    const unsubscribe = desk.editor.store.subscribe((state) => view.sync(state));
    return () => {
      unsubscribe();
      desk.view.current = null;
      view.dispose();
    };
  }, [desk]);
  return <div ref={host} className="scene-view" aria-label="3D视口" role="region" />;
}
