export function ProjectNotice({ text, onClear }: { text: string; onClear: () => void }) {
  return (
    <div className="callout warning project-notice" role="alert">
      <div>
        <strong>请先准备项目</strong>
        <p>{text}</p>
      </div>
      <button type="button" className="button secondary small" onClick={onClear}>
        知道了
      </button>
    </div>
  );
}
