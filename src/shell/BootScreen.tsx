import { BrandMark } from '../components/BrandMark';
import type { BootFailure } from './useBoot';

export function BootScreen({ failure }: { failure: BootFailure | null }) {
  return (
    <main className="boot-screen" aria-busy={failure ? undefined : 'true'}>
      <BrandMark size={52} />
      {failure ? (
        <div className="boot-failure" role="alert">
          <strong>无法恢复登录状态</strong>
          <p>{failure.message}</p>
          <div className="boot-actions">
            <button type="button" className="button primary" onClick={failure.retry}>
              重试
            </button>
            <button type="button" className="button secondary" onClick={failure.signInAgain}>
              重新登录
            </button>
          </div>
        </div>
      ) : (
        <p>正在连接本地创作服务…</p>
      )}
    </main>
  );
}
