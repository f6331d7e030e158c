export function App() {
  return <main className="app-placeholder">Tovani AI 漫剧工坊</main>;
}
