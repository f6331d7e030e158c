import type { Theme } from '../core/protocol/messages';

/** Every colour of the page comes from the theme's variables, switched by these two marks. */
export function applyTheme(document: Document, theme: Theme) {
  const root = document.documentElement;
  root.setAttribute('data-theme', theme);
  root.classList.toggle('dark', theme === 'dark');
}
