/** Stands in for a workspace that is not built yet. */
export function PendingPage({ label }: { label: string }) {
  return (
    <section className="pending-page">
      <h1>{label}</h1>
      <p>“{label}”页面尚在开发中，暂时还不能使用。</p>
    </section>
  );
}
