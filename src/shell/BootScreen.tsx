import { BrandMark } from '../components/BrandMark';

export function BootScreen() {
  return (
    <main className="boot-screen" aria-busy="true">
      <BrandMark size={52} />
      <p>正在连接本地创作服务…</p>
    </main>
  );
}
