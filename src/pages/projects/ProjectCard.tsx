import { Download, Play } from 'lucide-react';
import type { Project } from '../../types';

interface ProjectCardProps {
  project: Project;
  position: number;
  /** The project the workspaces work on. */
  current: boolean;
  onOpen: () => void;
  onExport: () => void;
}

export function ProjectCard({ project, position, current, onOpen, onExport }: ProjectCardProps) {
  const progress = Math.max(0, Math.min(100, project.progress));
  return (
    <article
      className={current ? 'project-card current' : 'project-card'}
      tabIndex={0}
      aria-label={project.name}
      aria-current={current ? 'true' : undefined}
      onClick={onOpen}
      onKeyDown={(event) => event.key === 'Enter' && event.target === event.currentTarget && onOpen()}
    >
      <div className={`project-cover cover-${position % 4}`}>
        <span className="cover-type">{project.type}</span>
        {current && <span className="cover-current">当前项目</span>}
        <Play className="cover-play" size={22} />
      </div>
      <button
        type="button"
        className="card-export"
        title="导出项目"
        aria-label="导出项目"
        onClick={(event) => {
          event.stopPropagation();
          onExport();
        }}
        onKeyDown={(event) => event.stopPropagation()}
      >
        <Download size={15} />
      </button>
      <div className="project-info">
        <h3 title={project.name}>{project.name}</h3>
        <div className="project-meta">
          <span>{project.updatedAt} 编辑</span>
          <span>{project.progress}%</span>
        </div>
        <div className="progress-track">
          <div className="progress-fill" style={{ width: `${progress}%` }} />
        </div>
      </div>
    </article>
  );
}
