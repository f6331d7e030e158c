import { useEffect, useState } from 'react';
import { randomId } from '../../util/randomId';
import { DEFAULT_DESCRIPTION, type MediaKind } from './labOptions';
import { templateNote, type Note } from './notes';
import { composePrompt, DEFAULT_PRESET } from './prompt';
import {
  readMediaPromptTemplates,
  templateContent,
  templateName,
  withNewTemplate,
  writeMediaPromptTemplates,
  type MediaPromptTemplate,
} from './promptTemplates';
import { templateStorage } from './templateStorage';

/** The prompt side of the left panel: description, preset, negative prompt and the template library. */
export function usePromptForm(kind: MediaKind, userId: string | undefined, setNote: (note: Note) => void) {
  const [description, setDescription] = useState(DEFAULT_DESCRIPTION);
  const [negativePrompt, setNegativePrompt] = useState('');
  const [preset, setPreset] = useState(DEFAULT_PRESET);
  const [templates, setTemplates] = useState<MediaPromptTemplate[]>(() => readMediaPromptTemplates(kind, userId, templateStorage()));
  const [libraryOpen, setLibraryOpen] = useState(false);
  const [templateNameField, setTemplateNameField] = useState('');

  // Also runs once on opening, which replaces a stored value that could not be read.
  useEffect(() => writeMediaPromptTemplates(kind, templates, userId, templateStorage()), [kind, templates, userId]);

  function saveTemplate() {
    const prompt = description.trim();
    if (!prompt) {
      setNote(templateNote.needsDescription);
      return;
    }
    const name = templateName(templateNameField, kind, templates);
    setTemplates(
      withNewTemplate(templates, {
        id: randomId(),
        name,
        prompt,
        negativePrompt: negativePrompt.trim(),
        preset,
        createdAt: new Date().toISOString(),
      }),
    );
    setTemplateNameField('');
    setLibraryOpen(true);
    setNote(templateNote.saved(name));
  }

  function applyTemplate(template: MediaPromptTemplate) {
    const content = templateContent(template);
    setDescription(content.description);
    setNegativePrompt(content.negativePrompt);
    setPreset(content.preset);
    setLibraryOpen(false);
    setNote(templateNote.applied(template.name));
  }

  function removeTemplate(id: string) {
    setTemplates((list) => list.filter((template) => template.id !== id));
  }

  return {
    description,
    setDescription,
    negativePrompt,
    setNegativePrompt,
    preset,
    setPreset,
    templates,
    libraryOpen,
    toggleLibrary: () => setLibraryOpen((open) => !open),
    templateNameField,
    setTemplateNameField,
    saveTemplate,
    applyTemplate,
    removeTemplate,
    composedPrompt: () => composePrompt(description, preset, negativePrompt),
  };
}

export type PromptForm = ReturnType<typeof usePromptForm>;
