import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';
import { settingsDefines } from '../build-settings.ts';

const here = fileURLToPath(new URL('.', import.meta.url));

// The director page is built on its own so that it stays self-contained:
// one script and one style sheet under /director/assets/.
export default defineConfig({
  root: here,
  base: '/director/',
  plugins: [react()],
  define: settingsDefines(),
  publicDir: 'public',
  build: { outDir: '../dist/director', emptyOutDir: false },
});
