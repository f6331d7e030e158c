export function DirectorApp() {
  return <main className="director-placeholder">3D导演台</main>;
}
