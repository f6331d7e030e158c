import { deskFeatures } from './features';

/** The scene tree on the left and the inspector on the right, over the 3D view. */
export function Sidebars({ bottom }: { bottom: number }) {
  const { sceneTree: SceneTree, inspector: Inspector } = deskFeatures;
  return (
    <>
      <aside className="sidebar sidebar-left" aria-label="场景" style={{ bottom }}>
        {SceneTree && <SceneTree />}
      </aside>
      <aside className="sidebar sidebar-right" aria-label="属性" style={{ bottom }}>
        {Inspector && <Inspector />}
      </aside>
    </>
  );
}
