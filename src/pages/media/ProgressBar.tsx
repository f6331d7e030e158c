import { progressBarPercent, taskProgress, type GenerationTask } from './tasks';

export function ProgressBar({ task }: { task: GenerationTask }) {
  return (
    <div
      className="progress-track"
      role="progressbar"
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={Math.min(100, Math.max(0, taskProgress(task)))}
    >
      <div className="progress-fill" style={{ width: `${progressBarPercent(task)}%` }} />
    </div>
  );
}
