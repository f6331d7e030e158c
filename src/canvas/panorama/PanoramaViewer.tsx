import './panorama.css';
import { useEffect, useLayoutEffect, useRef, useState, type PointerEvent as ReactPointerEvent, type SyntheticEvent } from 'react';
import { panoramaBudget, type ContextHolder } from './contextBudget';
import { createPanoramaScene, type PanoramaScene } from './panoramaScene';
import { borrowPicture, type PanoramaPicture } from './pictureSource';
import { dragged, initialLook, narrowed, wheeled, widened, type LookState, type ViewerForm } from './viewMath';

type LoadStatus = 'loading' | 'ready' | 'error';

const keepToViewer = (event: SyntheticEvent) => event.stopPropagation();

/**
 * A 2:1 equirectangular picture seen from the centre of a sphere, turned by
 * dragging and zoomed by the wheel. It draws only when something changed, and
 * holds a WebGL context only while the budget lets it; otherwise it shows a
 * still of its last view.
 */
export function PanoramaViewer({ url, form }: { url: string; form: ViewerForm }) {
  const host = useRef<HTMLDivElement>(null);
  const [status, setStatus] = useState<LoadStatus>('loading');
  const [still, setStill] = useState<string>();
  const [picture, setPicture] = useState<PanoramaPicture>();
  const look = useRef<LookState>(initialLook(form));
  const scene = useRef<PanoramaScene | undefined>(undefined);
  const frame = useRef(0);
  const drag = useRef<{ x: number; y: number } | undefined>(undefined);

  // Everything starts over for another picture or form.
  useLayoutEffect(() => {
    look.current = initialLook(form);
    setStatus('loading');
    setStill(undefined);
    setPicture(undefined);
    const borrowed = borrowPicture(url, form);
    let current = true;
    borrowed.picture.then(
      (loaded) => {
        if (!current) return;
        setPicture(loaded);
        setStatus('ready');
      },
      () => current && setStatus('error'),
    );
    return () => {
      current = false;
      borrowed.release();
    };
  }, [url, form]);

  // The renderer's life: made while the viewer holds a context, released when it gives it back or goes away.
  const holder = useRef<ContextHolder>(null!);
  // Called with true when the user turns the view, which may take a context from another viewer.
  const attach = useRef<(take?: boolean) => void>(() => {});
  const draw = () => {
    if (frame.current || !scene.current) return;
    frame.current = requestAnimationFrame(() => {
      frame.current = 0;
      scene.current?.render(look.current);
    });
  };

  useEffect(() => {
    const element = host.current;
    if (!picture || !element) return;
    const detach = (keepStill: boolean) => {
      const current = scene.current;
      if (!current) return;
      if (keepStill) {
        current.render(look.current);
        setStill(current.still());
      }
      cancelAnimationFrame(frame.current);
      frame.current = 0;
      current.dispose();
      scene.current = undefined;
    };
    holder.current = { release: () => detach(true) };
    attach.current = (take = true) => {
      if (take) panoramaBudget.acquire(holder.current);
      else if (!panoramaBudget.tryAcquire(holder.current)) return;
      if (scene.current) return;
      let made: PanoramaScene;
      try {
        made = createPanoramaScene(picture.texture);
      } catch {
        // No WebGL here (or none left): the still stays, and the canvas around it keeps working.
        panoramaBudget.drop(holder.current);
        return;
      }
      made.canvas.className = 'panorama-canvas';
      element.prepend(made.canvas);
      made.resize(element.clientWidth, element.clientHeight);
      scene.current = made;
      made.render(look.current);
    };
    // Showing up takes only a free context: thirty viewers appearing at once
    // must not pass contexts round, each one drawn and dropped again.
    attach.current(false);
    const observer = new ResizeObserver(() => {
      if (!scene.current) return;
      scene.current.resize(element.clientWidth, element.clientHeight);
      // Drawn at once: a resized drawing surface is blank until drawn again.
      scene.current.render(look.current);
    });
    observer.observe(element);
    return () => {
      observer.disconnect();
      panoramaBudget.drop(holder.current);
      detach(false);
      attach.current = () => {};
    };
  }, [picture]);

  // The wheel must not reach the canvas behind, which zooms on it; React's own listener cannot stop that.
  useEffect(() => {
    const element = host.current;
    if (!element) return;
    const onWheel = (event: WheelEvent) => {
      event.preventDefault();
      event.stopPropagation();
      if (status !== 'ready') return;
      attach.current();
      look.current = wheeled(look.current, event.deltaY);
      draw();
    };
    element.addEventListener('wheel', onWheel, { passive: false });
    return () => element.removeEventListener('wheel', onWheel);
  });

  const press = (event: ReactPointerEvent<HTMLDivElement>) => {
    event.stopPropagation();
    if (status !== 'ready' || event.button !== 0) return;
    attach.current();
    event.currentTarget.setPointerCapture(event.pointerId);
    drag.current = { x: event.clientX, y: event.clientY };
  };
  const move = (event: ReactPointerEvent) => {
    const last = drag.current;
    if (!last) return;
    look.current = dragged(look.current, event.clientX - last.x, event.clientY - last.y);
    drag.current = { x: event.clientX, y: event.clientY };
    draw();
  };
  const release = () => {
    drag.current = undefined;
  };
  const change = (next: (current: LookState) => LookState) => () => {
    attach.current();
    look.current = next(look.current);
    draw();
  };

  return (
    <div
      ref={host}
      className={`panorama-viewer ${form}`}
      data-no-drag
      data-status={status}
      onPointerDown={press}
      onPointerMove={move}
      onPointerUp={release}
      onPointerCancel={release}
      onClick={keepToViewer}
      onDoubleClick={keepToViewer}
    >
      {status === 'ready' && <img className="panorama-still" src={still ?? picture?.still} alt="" draggable={false} />}
      {status !== 'ready' && <div className="panorama-status">{status === 'loading' ? '正在加载全景图...' : '全景图加载失败'}</div>}
      {status === 'ready' && (
        <div className="panorama-controls" onPointerDown={keepToViewer}>
          <button type="button" onClick={change(widened)}>
            缩小视野
          </button>
          <button type="button" onClick={change(() => initialLook(form))}>
            重置视角
          </button>
          <button type="button" onClick={change(narrowed)}>
            放大视野
          </button>
        </div>
      )}
    </div>
  );
}
