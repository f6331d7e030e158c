import { useState } from 'react';
import { PageHead } from '../../components/PageHead';
import { useStudio } from '../../store/studio';
import { initialOf } from '../../util/initial';
import { PasswordPanel } from './PasswordPanel';
import './account.css';

export function AccountPage() {
  const user = useStudio((store) => store.user);
  // Read once when the page is drawn, as a snapshot of this device's working set.
  const [figures] = useState(() => {
    const { projects, chapters } = useStudio.getState();
    return { projects: projects.length, chapters: chapters.length };
  });
  if (!user) return null;

  return (
    <section className="page account-page">
      <PageHead title="用户中心" subtitle="管理你的账户信息、登录安全与创作数据。" />
      <div className="account-layout">
        <article className="panel account-card">
          <span className="account-avatar">{initialOf(user.name)}</span>
          <div>
            <h2>{user.name}</h2>
            <p>{user.email}</p>
            <span className="tag">{user.role === 'admin' ? '管理员' : '创作者版本'}</span>
          </div>
        </article>
        <PasswordPanel figures={figures} />
      </div>
    </section>
  );
}
