import { useRef, useState, type ChangeEvent } from 'react';
import { Plus, Search, Upload } from 'lucide-react';
import { PageHead } from '../../components/PageHead';
import { pageForProjectType } from '../../shell/pages';
import type { GoToPage } from '../../shell/useNavigation';
import { useStudio } from '../../store/studio';
import type { Project, ProjectType } from '../../types';
import { downloadText } from '../../util/download';
import { userMessage } from '../../util/failureText';
import { adoptProject, chooseProject } from './adoptProject';
import { HeroBanner } from './HeroBanner';
import { NewProjectDialog } from './NewProjectDialog';
import { ProjectCard } from './ProjectCard';
import { ProjectNotice } from './ProjectNotice';
import { matchingProjects } from './projectEntries';
import { PROJECT_FILE_EXTENSION, PROJECT_FILE_MIME, projectFileName, projectFileText } from './projectFile';
import { NOT_A_PROJECT_FILE, UNREADABLE_FILE, creationFailed, exportFailed, importFailed, keptOnlyInMemory } from './projectMessages';
import { createProject, fetchProjectExport, importProjectDocument } from './projectService';
import { useProjectList } from './useProjectList';
import './projects.css';

interface ProjectSpaceProps {
  notice: string | null;
  onClearNotice: () => void;
  goToPage: GoToPage;
}

/** Reads a chosen project file; the message says which step failed. */
async function readProjectFile(file: File): Promise<unknown> {
  let text: string;
  try {
    text = await file.text();
  } catch {
    throw new Error(UNREADABLE_FILE);
  }
  try {
    return JSON.parse(text);
  } catch {
    throw new Error(NOT_A_PROJECT_FILE);
  }
}

export function ProjectSpace({ notice, onClearNotice, goToPage }: ProjectSpaceProps) {
  const projects = useStudio((store) => store.projects);
  const currentProjectId = useStudio((store) => store.currentProjectId);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [name, setName] = useState('');
  const [type, setType] = useState<ProjectType>('漫剧');
  const [creating, setCreating] = useState(false);
  // The state above disables the button only after a redraw; this guards the
  // moments in between (a double click).
  const creatingNow = useRef(false);
  const [search, setSearch] = useState('');
  const fileInput = useRef<HTMLInputElement>(null);
  useProjectList(currentProjectId);

  async function create() {
    if (!name.trim() || creatingNow.current) return;
    creatingNow.current = true;
    setCreating(true);
    try {
      const { project, storageError } = adoptProject(await createProject(name, type));
      setDialogOpen(false);
      setName('');
      goToPage(pageForProjectType(type), project.id);
      if (storageError) window.alert(keptOnlyInMemory(`项目“${project.name}”已创建`, storageError));
    } catch (failure) {
      window.alert(creationFailed(failure));
    } finally {
      creatingNow.current = false;
      setCreating(false);
    }
  }

  function open(project: Project) {
    const storageError = chooseProject(project);
    goToPage(pageForProjectType(project.type), project.id);
    if (storageError) window.alert(keptOnlyInMemory(`已打开项目“${project.name}”`, storageError));
  }

  async function exportProject(project: Project) {
    try {
      const document = await fetchProjectExport(project.id);
      downloadText(projectFileName(project.name), projectFileText(document), PROJECT_FILE_MIME);
    } catch (failure) {
      window.alert(exportFailed(failure));
    }
  }

  async function importProject(event: ChangeEvent<HTMLInputElement>) {
    const input = event.currentTarget;
    const file = input.files?.[0];
    if (!file) return;
    try {
      const { project, storageError } = adoptProject(await importProjectDocument(await readProjectFile(file)));
      if (storageError) window.alert(keptOnlyInMemory(`项目“${project.name}”已导入`, storageError));
    } catch (failure) {
      window.alert(importFailed(userMessage(failure)));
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
            current={project.id === currentProjectId}
            onOpen={() => open(project)}
            onExport={() => exportProject(project)}
          />
        ))}
      </div>
      {dialogOpen && (
        <NewProjectDialog
          name={name}
          type={type}
          busy={creating}
          onNameChange={setName}
          onTypeChange={setType}
          onCreate={create}
          onClose={() => setDialogOpen(false)}
        />
      )}
    </section>
  );
}
