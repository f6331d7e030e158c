import { Copy, Download } from 'lucide-react';
import { NEW_SESSION_TITLE } from './chatRecords';

export const TEMPERATURE_RANGE = { min: 0, max: 1.2, step: 0.1 };

interface ChatToolbarProps {
  title: string;
  messageCount: number;
  temperature: number;
  onTemperature: (value: number) => void;
  onCopyLast: () => void;
  onExport: () => void;
}

export function ChatToolbar({ title, messageCount, temperature, onTemperature, onCopyLast, onExport }: ChatToolbarProps) {
  return (
    <div className="chat-toolbar">
      <div className="chat-toolbar-title">
        <strong>{title || NEW_SESSION_TITLE}</strong>
        <span>{messageCount} 条消息 · 自动保存在本机</span>
      </div>
      <label className="chat-temperature" title="创作随机度">
        <span>随机度</span>
        <input
          type="range"
          aria-label="随机度"
          {...TEMPERATURE_RANGE}
          value={temperature}
          // The slider's steps are tenths; reading them as text can leave float noise.
          onChange={(event) => onTemperature(Math.round(Number(event.target.value) * 10) / 10)}
        />
        <output>{temperature.toFixed(1)}</output>
      </label>
      <button type="button" className="icon-button" title="复制最后一条回答" aria-label="复制最后一条回答" onClick={onCopyLast}>
        <Copy size={16} />
      </button>
      <button type="button" className="icon-button" title="导出对话" aria-label="导出对话" onClick={onExport}>
        <Download size={16} />
      </button>
    </div>
  );
}
