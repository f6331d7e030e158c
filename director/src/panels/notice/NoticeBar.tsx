import { useEffect } from 'react';
import { useStore } from 'zustand';
import { dismissNotice, noticeStore } from './notices';

const SHOWN_MS = 5000;

/** The desk's message line over the 3D view; it goes away by itself. */
export function NoticeBar() {
  const notice = useStore(noticeStore, (state) => state.notice);
  useEffect(() => {
    if (!notice) return;
    const timer = window.setTimeout(() => dismissNotice(notice.id), SHOWN_MS);
    return () => window.clearTimeout(timer);
  }, [notice]);
  return notice ? (
    <div className="desk-notice" role="alert">
      {notice.text}
    </div>
  ) : null;
}
