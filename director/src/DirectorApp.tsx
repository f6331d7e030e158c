import { useRef } from 'react';
import type { Desk } from './bridge/startDesk';
import { DeskContext, useDeskState } from './frame/deskContext';
import { deskFeatures } from './frame/features';
import { FrameOverlay } from './frame/FrameOverlay';
import { Sidebars } from './frame/Sidebars';
import { TopBar } from './frame/TopBar';
import { useShortcuts } from './frame/useShortcuts';
import { Viewport } from './frame/Viewport';
import { ViewportToolbar } from './frame/ViewportToolbar';

const TOOLBAR_GAP = 40;

function Workspace() {
  const viewArea = useRef<HTMLDivElement>(null);
  const toolbar = useRef<HTMLDivElement>(null);
  const panelsCollapsed = useDeskState((state) => state.viewportPanelsCollapsed);
  const timelineOpen = useDeskState((state) => state.timelineOpen);
  const timelineHeight = useDeskState((state) => state.timelineHeight);
  const timelineInset = timelineOpen ? timelineHeight : 0;
  const TimelinePanel = deskFeatures.timelinePanel;
  return (
    <main className="workspace" ref={viewArea}>
      <Viewport />
      <FrameOverlay viewRef={viewArea} toolbarRef={toolbar} />
      {deskFeatures.viewportOverlays?.map((Overlay, index) => <Overlay key={index} />)}
      {!panelsCollapsed && <Sidebars bottom={timelineInset} />}
      <ViewportToolbar toolbarRef={toolbar} bottom={timelineInset + TOOLBAR_GAP} />
      {timelineOpen && TimelinePanel && (
        <section className="timeline-dock" style={{ height: timelineHeight }}>
          <TimelinePanel />
        </section>
      )}
    </main>
  );
}

export function DirectorApp({ desk }: { desk: Desk }) {
  useShortcuts(desk);
  return (
    <DeskContext.Provider value={desk}>
      <div className="director-page">
        <TopBar />
        <Workspace />
      </div>
    </DeskContext.Provider>
  );
}
