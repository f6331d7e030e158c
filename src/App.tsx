import './shell/shell.css';
import { NativeCanvas } from './canvas/NativeCanvas';
import { AccountPage } from './pages/account/AccountPage';
import { LoginPage } from './pages/auth/LoginPage';
import { ChatPage } from './pages/chat/ChatPage';
import { MediaLabPage } from './pages/media/MediaLabPage';
import { PendingPage } from './pages/pending/PendingPage';
import { ProjectSpace } from './pages/projects/ProjectSpace';
import { ModelSettingsPage } from './pages/settings/ModelSettingsPage';
import { WriterPage } from './pages/writer/WriterPage';
import { BootScreen } from './shell/BootScreen';
import { pageLabels } from './shell/pages';
import { Sidebar } from './shell/Sidebar';
import { signOut } from './shell/signOut';
import { UpdateBanner } from './shell/UpdateBanner';
import { useBoot } from './shell/useBoot';
import { useNavigation } from './shell/useNavigation';
import { useUpdateCheck } from './shell/useUpdateCheck';
import { useStudio } from './store/studio';

export function App() {
  const boot = useBoot();
  const user = useStudio((store) => store.user);
  const { page, notice, goToPage, clearNotice } = useNavigation(user?.id);
  const update = useUpdateCheck(boot.booting ? undefined : user?.id);

  if (boot.booting) return <BootScreen failure={boot.failure} />;
  if (!user) return <LoginPage />;
  const userId = user.id;

  function renderPage() {
    switch (page) {
      case 'home':
        return <ProjectSpace notice={notice} onClearNotice={clearNotice} goToPage={goToPage} />;
      case 'canvas':
        return <NativeCanvas />;
      case 'image':
      case 'video':
        return <MediaLabPage key={page} kind={page} />;
      case 'chat':
        return <ChatPage key={userId} userId={userId} onOpenSettings={() => goToPage('settings')} />;
      case 'account':
        return <AccountPage />;
      case 'settings':
        return <ModelSettingsPage />;
      case 'novel':
      case 'script':
        // Keyed by kind: each page starts afresh, with its own assist choice.
        return <WriterPage key={page} kind={page} />;
      default:
        return <PendingPage label={pageLabels[page]} />;
    }
  }

  return (
    <div className="studio" data-update-check={update.checked ? 'done' : 'pending'}>
      <Sidebar page={page} user={user} onNavigate={goToPage} onSignOut={signOut} />
      <main className="main-area">{renderPage()}</main>
      {update.manifest && <UpdateBanner manifest={update.manifest} onDismiss={update.dismiss} />}
    </div>
  );
}
