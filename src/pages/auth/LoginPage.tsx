import { useState } from 'react';
import { Sparkles } from 'lucide-react';
import { apiRequest, setSessionToken } from '../../api';
import { enterStudio } from '../../shell/session';
import type { User } from '../../types';
import { userMessage } from '../../util/failureText';
import { LoginArtwork } from './LoginArtwork';
import './login.css';

interface SignedIn {
  token: string;
  user: User;
}

export function LoginPage() {
  const [registering, setRegistering] = useState(false);
  const [name, setName] = useState('');
  const [email, setEmail] = useState(import.meta.env.DEFAULT_LOGIN_EMAIL);
  const [password, setPassword] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');

  // Values go to the service exactly as typed: it alone decides what is acceptable.
  async function submit() {
    setBusy(true);
    setError('');
    try {
      const answer = registering
        ? await apiRequest<SignedIn>('/auth/register', { method: 'POST', json: { name, email, password } })
        : await apiRequest<SignedIn>('/auth/login', { method: 'POST', json: { email, password } });
      await setSessionToken(answer.token);
      await enterStudio(answer.user);
    } catch (failure) {
      setError(userMessage(failure));
    } finally {
      setBusy(false);
    }
  }

  function switchForm() {
    setRegistering(!registering);
    setError('');
  }

  return (
    <div className="login-page">
      <LoginArtwork />
      <section className="login-form-column">
        <div className="login-form">
          <span className="login-eyebrow">
            <Sparkles size={14} />
            {registering ? '创建账户' : '欢迎回来'}
          </span>
          <h2>{registering ? '注册创作账户' : '登录创作空间'}</h2>
          <p className="login-note">账户、密码和会话由云端服务安全管理。</p>
          {registering && (
            <label className="field">
              <span>昵称</span>
              <input value={name} placeholder="你的创作者名称" onChange={(event) => setName(event.target.value)} />
            </label>
          )}
          <label className="field">
            <span>邮箱</span>
            <input type="email" value={email} autoComplete="email" onChange={(event) => setEmail(event.target.value)} />
          </label>
          <label className="field">
            <span>密码</span>
            <input
              type="password"
              value={password}
              placeholder="至少 8 位"
              autoComplete={registering ? 'new-password' : 'current-password'}
              onChange={(event) => setPassword(event.target.value)}
            />
          </label>
          {error && (
            <p className="form-error" role="alert">
              {error}
            </p>
          )}
          <button type="button" className="button primary wide" disabled={busy} onClick={submit}>
            {busy ? '请稍候…' : registering ? '注册并登录' : '登录'}
          </button>
          <div className="divider">
            <span>或</span>
          </div>
          <button type="button" className="button secondary wide" disabled={busy} onClick={switchForm}>
            {registering ? '已有账户，返回登录' : '注册新账户'}
          </button>
        </div>
      </section>
    </div>
  );
}
