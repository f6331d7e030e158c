import { SCRIPT_TOOLS } from './scriptTools';

export function ScriptToolRow({ disabled, onInsert }: { disabled: boolean; onInsert: (text: string) => void }) {
  return (
    <div className="script-tools" role="toolbar" aria-label="剧本工具">
      {SCRIPT_TOOLS.map((tool) => (
        <button
          key={tool.label}
          type="button"
          className="chip-button"
          disabled={disabled}
          // Keeps the caret in the text box: the insertion goes where it stands.
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => onInsert(tool.text)}
        >
          {tool.label}
        </button>
      ))}
    </div>
  );
}
