import type { PromptForm } from './usePromptForm';

export function TemplateLibrary({ form }: { form: PromptForm }) {
  return (
    <div className="template-library">
      <div className="template-save">
        <input
          value={form.templateNameField}
          placeholder="模板名称（可选）"
          aria-label="模板名称"
          onChange={(event) => form.setTemplateNameField(event.target.value)}
        />
        <button type="button" className="button secondary small" onClick={form.saveTemplate}>
          保存当前
        </button>
      </div>
      {form.templates.length === 0 ? (
        <p className="lab-empty">还没有自定义模板，先填写提示词后点击“保存当前”。</p>
      ) : (
        <ul className="template-chips" aria-label="提示词模板">
          {form.templates.map((template) => (
            <li key={template.id} className="template-chip">
              <button type="button" title={template.prompt} onClick={() => form.applyTemplate(template)}>
                {template.name}
              </button>
              <button type="button" className="template-remove" aria-label={`删除模板 ${template.name}`} onClick={() => form.removeTemplate(template.id)}>
                ×
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
