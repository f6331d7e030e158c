import { useState } from 'react';
import { apiRequest } from '../../api';
import { userMessage } from '../../util/failureText';

interface Figures {
  projects: number;
  chapters: number;
}

export function PasswordPanel({ figures }: { figures: Figures }) {
  const [currentPassword, setCurrentPassword] = useState('');
  const [newPassword, setNewPassword] = useState('');
  const [result, setResult] = useState<{ text: string; failed: boolean } | null>(null);

  async function changePassword() {
    try {
      await apiRequest('/auth/password', { method: 'PUT', json: { currentPassword, newPassword } });
      setCurrentPassword('');
      setNewPassword('');
      setResult({ text: '密码已修改，其他登录会话已失效。', failed: false });
    } catch (failure) {
      setResult({ text: userMessage(failure), failed: true });
    }
  }

  return (
    <article className="panel security-panel">
      <h2>账户安全</h2>
      <p className="muted">修改密码后，当前设备保持登录，其他设备会话立即失效。</p>
      <label className="field">
        <span>当前密码</span>
        <input
          type="password"
          value={currentPassword}
          autoComplete="current-password"
          onChange={(event) => setCurrentPassword(event.target.value)}
        />
      </label>
      <label className="field">
        <span>新密码</span>
        <input
          type="password"
          value={newPassword}
          placeholder="至少 8 位"
          autoComplete="new-password"
          onChange={(event) => setNewPassword(event.target.value)}
        />
      </label>
      <button type="button" className="button primary wide" onClick={changePassword}>
        修改密码
      </button>
      {result && (
        <p className={result.failed ? 'result-message failed' : 'result-message'} role="status">
          {result.text}
        </p>
      )}
      <dl className="figures">
        <div>
          <dt>SQLite 项目</dt>
          <dd>{figures.projects}</dd>
        </div>
        <div>
          <dt>当前章节</dt>
          <dd>{figures.chapters}</dd>
        </div>
      </dl>
    </article>
  );
}
