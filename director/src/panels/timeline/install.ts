import { TRANSIENT } from '../../core/editor/editor';
import { setTimelinePlaying } from '../../core/timeline/timelineChanges';
import { deskFeatures } from '../../frame/features';
import { TimelinePanel } from './TimelinePanel';
import './timeline.css';

deskFeatures.timelinePanel = TimelinePanel;
// Space plays and pauses while the panel is shown, but never during an export.
deskFeatures.togglePlayback = ({ editor }) => {
  const { timelineExporting, timelinePlaying } = editor.getState();
  if (!timelineExporting) editor.apply(setTimelinePlaying(!timelinePlaying), TRANSIENT);
};
