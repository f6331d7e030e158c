import { RATIOS } from './labOptions';

export function RatioButtons({ ratio, onChange }: { ratio: string; onChange: (ratio: string) => void }) {
  return (
    <div className="lab-field">
      <span id="lab-ratio-label">画面比例</span>
      <div className="ratio-buttons" role="group" aria-labelledby="lab-ratio-label">
        {RATIOS.map((choice) => (
          <button
            key={choice}
            type="button"
            className={choice === ratio ? 'ratio-button chosen' : 'ratio-button'}
            aria-pressed={choice === ratio}
            onClick={() => onChange(choice)}
          >
            {choice}
          </button>
        ))}
      </div>
    </div>
  );
}
