import type { References } from './useReferences';

export function ReferenceStrip({ refs }: { refs: References }) {
  const { references } = refs;
  if (references.length === 0) return <p className="lab-hint">可上传最多 7 张参考图，顺序会传给模型。</p>;
  return (
    <ol className="reference-strip" aria-label="参考图">
      {references.map((reference, index) => (
        <li key={reference.id} className="reference-card" title={reference.name}>
          <img src={reference.preview} alt={reference.name} />
          <span className="reference-position">{index + 1}</span>
          <div className="reference-actions">
            <button type="button" title="向前移动" disabled={index === 0} onClick={() => refs.move(reference.id, -1)}>
              ‹
            </button>
            <button type="button" title="向后移动" disabled={index === references.length - 1} onClick={() => refs.move(reference.id, 1)}>
              ›
            </button>
            <button type="button" title="移除参考图" onClick={() => refs.remove(reference.id)}>
              ×
            </button>
          </div>
        </li>
      ))}
    </ol>
  );
}
