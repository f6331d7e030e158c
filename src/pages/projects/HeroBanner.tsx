import { Fragment } from 'react';
import { ChevronRight } from 'lucide-react';

const FLOW = ['故事', '角色', '分镜', '成片'];

export function HeroBanner({ onStart }: { onStart: () => void }) {
  return (
    <section className="hero">
      <div className="hero-copy">
        <span className="eyebrow">AI 原生创作流程</span>
        <h2>
          今天，创造一个
          <br />
          <em>值得追下去</em>的世界
        </h2>
        <p>从故事梗概、角色设定到分镜与成片，在一张画布里完成。</p>
        <button type="button" className="button primary" onClick={onStart}>
          开始创作
          <ChevronRight size={16} />
        </button>
      </div>
      <div className="hero-flow" aria-hidden="true">
        {FLOW.map((word, index) => (
          <Fragment key={word}>
            {index > 0 && <span className="flow-separator" />}
            <span className="flow-word">{word}</span>
          </Fragment>
        ))}
      </div>
    </section>
  );
}
