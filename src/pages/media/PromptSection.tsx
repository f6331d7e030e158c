import { Library } from 'lucide-react';
import { PROMPT_PRESETS } from './prompt';
import { TemplateLibrary } from './TemplateLibrary';
import type { PromptForm } from './usePromptForm';

export function PromptSection({ form }: { form: PromptForm }) {
  return (
    <>
      <div className="prompt-toolbar">
        <select aria-label="提示词风格" value={form.preset} onChange={(event) => form.setPreset(event.target.value)}>
          {PROMPT_PRESETS.map((preset) => (
            <option key={preset.name} value={preset.name}>
              {preset.name}
            </option>
          ))}
        </select>
        <button type="button" className="button secondary small" aria-expanded={form.libraryOpen} onClick={form.toggleLibrary}>
          <Library size={14} aria-hidden="true" />
          {form.libraryOpen ? '收起模板' : '提示词库'}
        </button>
        <span className="lab-hint">一键套用结构化提示词</span>
      </div>
      {form.libraryOpen && <TemplateLibrary form={form} />}
      <textarea
        className="prompt-box"
        rows={8}
        aria-label="创作描述"
        value={form.description}
        onChange={(event) => form.setDescription(event.target.value)}
      />
      <label className="lab-field">
        <span>反向提示词（可选）</span>
        <input
          value={form.negativePrompt}
          placeholder="低清晰度、变形手指、文字水印…"
          onChange={(event) => form.setNegativePrompt(event.target.value)}
        />
      </label>
    </>
  );
}
