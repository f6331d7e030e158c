export const PROJECT_FILE_EXTENSION = '.tovani';
export const PROJECT_FILE_MIME = 'application/json';

// Characters that file systems refuse in a name (the strictest common set).
const RESERVED_IN_FILE_NAMES = /[\\/:*?"<>|]/g;

/** The download name of a project file: reserved characters become "_", nothing else changes. */
export function projectFileName(projectName: string): string {
  return projectName.replace(RESERVED_IN_FILE_NAMES, '_') + PROJECT_FILE_EXTENSION;
}

/** A project file is the export document written compactly, so an import sends back exactly it. */
export function projectFileText(document: unknown): string {
  return JSON.stringify(document);
}
