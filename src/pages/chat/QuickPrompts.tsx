import { QUICK_PROMPTS } from './chatRecords';

export function QuickPrompts({ onPick }: { onPick: (text: string) => void }) {
  return (
    <div className="chat-quick" role="group" aria-label="一句话开始">
      <span>一句话开始</span>
      {QUICK_PROMPTS.map((text) => (
        <button key={text} type="button" className="chat-quick-prompt" onClick={() => onPick(text)}>
          {text}
        </button>
      ))}
    </div>
  );
}
