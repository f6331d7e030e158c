import { LogOut } from 'lucide-react';
import { BrandMark } from '../components/BrandMark';
import type { User } from '../types';
import { initialOf } from '../util/initial';
import { pageIcons } from './pageIcons';
import { pageLabels, systemPages, workspacePages, type Page } from './pages';
import { APP_VERSION } from './updateCheck';

interface SidebarProps {
  page: Page;
  user: User;
  onNavigate: (page: Page) => void;
  onSignOut: () => void;
}

function NavButton({ target, active, onNavigate }: { target: Page; active: boolean; onNavigate: (page: Page) => void }) {
  const Icon = pageIcons[target];
  return (
    <button
      type="button"
      className={active ? 'nav-button active' : 'nav-button'}
      aria-current={active ? 'page' : undefined}
      onClick={() => onNavigate(target)}
    >
      <Icon size={17} />
      <span>{pageLabels[target]}</span>
    </button>
  );
}

export function Sidebar({ page, user, onNavigate, onSignOut }: SidebarProps) {
  const navButtons = (pages: Page[]) =>
    pages.map((target) => <NavButton key={target} target={target} active={page === target} onNavigate={onNavigate} />);
  return (
    <aside className="sidebar">
      <div className="brand">
        <BrandMark />
        <div>
          <strong>Tovani</strong>
          <span>AI 漫剧工坊</span>
          <small>桌面版 v{APP_VERSION}</small>
        </div>
      </div>
      <nav className="nav-group" aria-label="创作中心">
        <p className="nav-label">创作中心</p>
        {navButtons(workspacePages)}
      </nav>
      <nav className="nav-group system" aria-label="系统">
        <p className="nav-label">系统</p>
        {navButtons(systemPages)}
      </nav>
      <div className="profile">
        <span className="avatar">{initialOf(user.name).toUpperCase()}</span>
        <div className="profile-text">
          <strong>{user.name}</strong>
          <span>{user.role === 'admin' ? '超级管理员' : '创作者'}</span>
          <small>v{APP_VERSION}</small>
        </div>
        <button type="button" className="icon-button" title="退出" aria-label="退出" onClick={onSignOut}>
          <LogOut size={17} />
        </button>
      </div>
    </aside>
  );
}
