import './shell/shell.css';
import { NativeCanvas } from './canvas/NativeCanvas';
import { AccountPage } from './pages/account/AccountPage';
import { LoginPage } from './pages/auth/LoginPage';
import { PendingPage } from './pages/pending/PendingPage';
import { ProjectSpace } from './pages/projects/ProjectSpace';
import { ModelSettingsPage } from './pages/settings/ModelSettingsPage';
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
  const booting = useBoot();
  const user = useStudio((store) => store.user);
  const { page, notice, goToPage, clearNotice } = useNavigation();
  const update = useUpdateCheck(booting ? undefined : user?.id);

  if (booting) return <BootScreen />;
  if (!user) return <LoginPage />;

  function renderPage() {
    switch (page) {
      case 'home':
        return <ProjectSpace notice={notice} onClearNotice={clearNotice} goToPage={goToPage} />;
      case 'canvas':
        return <NativeCanvas />;
      case 'account':
        return <AccountPage />;
      case 'settings':
        return <ModelSettingsPage />;
      default:
        return <PendingPage label={pageLabels[page]} />;
    }
  }

  return (
    <div className="studio">
      <Sidebar page={page} user={user} onNavigate={goToPage} onSignOut={signOut} />
      <main className="main-area">{renderPage()}</main>
      {update.manifest && <UpdateBanner manifest={update.manifest} onDismiss={update.dismiss} />}
    </div>
  );
}
