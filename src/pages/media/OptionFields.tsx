import { CAMERA_MOTIONS, IMAGE_COUNTS, outputSizeFor, QUALITIES, STYLES, VIDEO_SECONDS, type LabOptions } from './labOptions';
import { SelectField } from './SelectField';

type SetOption = <Key extends keyof LabOptions>(key: Key, value: LabOptions[Key]) => void;

export function ImageOptionFields({ options, setOption }: { options: LabOptions; setOption: SetOption }) {
  return (
    <div className="lab-field-row three">
      <SelectField label="生成数量" value={options.count} choices={IMAGE_COUNTS} onChange={(value) => setOption('count', value)} />
      <SelectField label="画质" value={options.quality} choices={QUALITIES} onChange={(value) => setOption('quality', value)} />
      <SelectField label="风格" value={options.style} choices={STYLES} onChange={(value) => setOption('style', value)} />
    </div>
  );
}

export function VideoOptionFields({ options, setOption }: { options: LabOptions; setOption: SetOption }) {
  return (
    <>
      <div className="lab-field-row two">
        <SelectField label="时长" value={options.seconds} choices={VIDEO_SECONDS} onChange={(value) => setOption('seconds', value)} />
        <div className="lab-field">
          <span>输出尺寸</span>
          <output className="output-size" aria-label="输出尺寸">
            {outputSizeFor(options.ratio)}
          </output>
          <small className="lab-hint">由画面比例自动匹配</small>
        </div>
      </div>
      <SelectField
        label="镜头运动"
        value={options.cameraMotion}
        choices={CAMERA_MOTIONS}
        onChange={(value) => setOption('cameraMotion', value)}
      />
    </>
  );
}
