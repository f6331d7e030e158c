import { Modal } from '../../components/Modal';
import { isSubmitEnter } from '../../util/enterKey';
import type { ProjectType } from '../../types';

const PROJECT_TYPES: ProjectType[] = ['漫剧', '小说', '剧本'];

interface NewProjectDialogProps {
  name: string;
  type: ProjectType;
  /** The creation request is running: a second press must not create a second project. */
  busy: boolean;
  onNameChange: (name: string) => void;
  onTypeChange: (type: ProjectType) => void;
  onCreate: () => void;
  onClose: () => void;
}

export function NewProjectDialog({ name, type, busy, onNameChange, onTypeChange, onCreate, onClose }: NewProjectDialogProps) {
  return (
    <Modal title="创建新故事" onClose={onClose}>
      <label className="field">
        <span>项目名称</span>
        <input
          autoFocus
          value={name}
          placeholder="例如：深海第七区"
          onChange={(event) => onNameChange(event.target.value)}
          onKeyDown={(event) => isSubmitEnter(event) && !busy && onCreate()}
        />
      </label>
      <div className="field">
        <span id="project-type-label">创作类型</span>
        <div className="segmented" role="radiogroup" aria-labelledby="project-type-label">
          {PROJECT_TYPES.map((option) => (
            <button
              key={option}
              type="button"
              role="radio"
              aria-checked={option === type}
              className={option === type ? 'segment active' : 'segment'}
              onClick={() => onTypeChange(option)}
            >
              {option}
            </button>
          ))}
        </div>
      </div>
      <button type="button" className="button primary wide" disabled={busy} aria-busy={busy} onClick={onCreate}>
        创建并进入工作台
      </button>
    </Modal>
  );
}
