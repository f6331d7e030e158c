import { BrandMark } from '../../components/BrandMark';

const RING_LABELS = ['故事', '角色', '分镜', '影像'];

/** The decorative left column of the sign-in page. */
export function LoginArtwork() {
  return (
    <section className="login-art" aria-hidden="true">
      <div className="login-grid" />
      <div className="login-brand">
        <BrandMark size={56} />
        <div>
          <strong>Tovani</strong>
          <span>AI 漫剧工坊</span>
        </div>
      </div>
      <h1 className="login-headline">
        故事不只被写下，
        <br />
        它们在这里<em>发生</em>。
      </h1>
      <p className="login-tagline">一站式本地 AI 漫剧创作空间</p>
      <div className="login-ring-stage">
        <div className="login-ring">
          {RING_LABELS.map((label, index) => (
            <span key={label} className={`ring-label ring-label-${index}`}>
              {label}
            </span>
          ))}
        </div>
      </div>
    </section>
  );
}
