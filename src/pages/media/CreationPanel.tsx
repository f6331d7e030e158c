import { WandSparkles } from 'lucide-react';
import { FirstFrameBox } from './FirstFrameBox';
import { NoteLine } from './NoteLine';
import { ImageOptionFields, VideoOptionFields } from './OptionFields';
import { PromptSection } from './PromptSection';
import { RatioButtons } from './RatioButtons';
import { ReferenceBlock } from './ReferenceBlock';
import type { MediaLab } from './useMediaLab';

/** The left panel: everything that describes the next run, the run button and its note. */
export function CreationPanel({ lab }: { lab: MediaLab }) {
  const { kind, options, setOption } = lab;
  return (
    <section className="lab-panel creation-panel">
      <h2>创作描述</h2>
      <PromptSection form={lab.prompt} />
      <ReferenceBlock kind={kind} refs={lab.refs} />
      <RatioButtons ratio={options.ratio} onChange={(ratio) => setOption('ratio', ratio)} />
      {kind === 'image' ? (
        <ImageOptionFields options={options} setOption={setOption} />
      ) : (
        <>
          <VideoOptionFields options={options} setOption={setOption} />
          <FirstFrameBox refs={lab.refs} />
        </>
      )}
      <button type="button" className="button primary wide run-button" disabled={lab.busy} onClick={() => void lab.run()}>
        <WandSparkles size={17} aria-hidden="true" />
        {lab.busy ? '正在提交…' : '开始生成'}
      </button>
      <NoteLine note={lab.note} />
    </section>
  );
}
