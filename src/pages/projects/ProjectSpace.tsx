import { useRef, useState, type ChangeEvent } from 'react';
import { Plus, Search, Upload } from 'lucide-react';
import { describeFailure } from '../../api';
import { PageHead } from '../../components/PageHead';
import { pageForProjectType } from '../../shell/pages';
import type { GoToPage } from '../../shell/useNavigation';
import { useStudio } from '../../store/studio';
import type { Project, ProjectType } from '../../types';
import { downloadText } from '../../util/download';
import { HeroBanner } from './HeroBanner';
import { NewProjectDialog } from './NewProjectDialog';
import { ProjectCard } from './ProjectCard';
import { ProjectNotice } from './ProjectNotice';
import { freshProject, matchingProjects, type ProjectEntry } from './projectEntries';
import { PROJECT_FILE_EXTENSION, PROJECT_FILE_MIME, projectFileName, projectFileText } from './projectFile';
import { createProject, fetchProjectExport, importProjectDocument } from './projectService';
import { useProjectList } from './useProjectList';
import './projects.css';

interface ProjectSpaceProps {
  notice: string | null;
  onClearNotice: () => void;
  goToPage: GoToPage;
}

/** Puts a project the user just made at the front of the list and makes it current. */
function adoptProject(entry: ProjectEntry): Project {
  const project = freshProject(entry);
  const studio = useStudio.getState();
  studio.setProjects([project, ...studio.projects]);
  studio.setCurrentProject(project.id);
  return project;
}

export function ProjectSpace({ notice, onClearNotice, goToPage }: ProjectSpaceProps) {
  const projects = useStudio((store) => store.projects);
  const currentProjectId = useStudio((store) => store.currentProjectId);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [name, setName] = useState('');
  const [type, setType] = useState<ProjectType>('漫剧');
  const [search, setSearch] = useState('');
  const fileInput = useRef<HTMLInputElement>(null);
  useProjectList(currentProjectId);

  async function create() {
    if (!name.trim()) return;
    try {
      const project = adoptProject(await createProject(name, type));
      setDialogOpen(false);
      setName('');
      goToPage(pageForProjectType(type), project.id);
    } catch (failure) {
      window.alert(describeFailure(failure));
    }
  }

  function open(project: Project) {
    useStudio.getState().setCurrentProject(project.id);
    goToPage(pageForProjectType(project.type), project.id);
  }

  async function exportProject(project: Project) {
    try {
      const document = await fetchProjectExport(project.id);
      downloadText(projectFileName(project.name), projectFileText(document), PROJECT_FILE_MIME);
    } catch (failure) {
      window.alert(describeFailure(failure));
    }
  }

  async function importProject(event: ChangeEvent<HTMLInputElement>) {
    const input = event.currentTarget;
    const file = input.files?.[0];
    if (!file) return;
    try {
      adoptProject(await importProjectDocument(JSON.parse(await file.text())));
    } catch (failure) {
      window.alert(`导入失败：${describeFailure(failure)}`);
    } finally {
      // Lets the same file be chosen again.
      input.value = '';
    }
  }

  return (
    <section className="page project-space">
      <PageHead
        title="项目空间"
        subtitle="把一个故事，从灵感变成可播放的漫剧。"
        actions={
          <>
            <button type="button" className="button secondary" onClick={() => fileInput.current?.click()}>
              <Upload size={16} />
              导入项目
            </button>
            <button type="button" className="button primary" onClick={() => setDialogOpen(true)}>
              <Plus size={16} />
              新建项目
            </button>
            <input
              ref={fileInput}
              type="file"
              hidden
              accept={`${PROJECT_FILE_EXTENSION},${PROJECT_FILE_MIME}`}
              aria-label="选择项目文件"
              onChange={importProject}
            />
          </>
        }
      />
      {notice && <ProjectNotice text={notice} onClear={onClearNotice} />}
      <HeroBanner onStart={() => setDialogOpen(true)} />
      <div className="section-head">
        <h2>最近项目</h2>
        <label className="search-field">
          <Search size={15} />
          <input value={search} placeholder="搜索项目" aria-label="搜索项目" onChange={(event) => setSearch(event.target.value)} />
        </label>
      </div>
      <div className="project-grid">
        {matchingProjects(projects, search).map((project, position) => (
          <ProjectCard
            key={project.id}
            project={project}
            position={position}
            onOpen={() => open(project)}
            onExport={() => exportProject(project)}
          />
        ))}
      </div>
      {dialogOpen && (
        <NewProjectDialog
          name={name}
          type={type}
          onNameChange={setName}
          onTypeChange={setType}
          onCreate={create}
          onClose={() => setDialogOpen(false)}
        />
      )}
    </section>
  );
}
