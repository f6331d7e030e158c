import { resolve } from 'node:path';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vite';
import { settingsDefines } from '../../../build-settings.ts';

// The two bench pages: our canvas and React Flow, each rendering the same graph.
export default defineConfig({
  root: import.meta.dirname,
  plugins: [react()],
  define: settingsDefines(),
  publicDir: false,
  logLevel: 'warn',
  build: {
    outDir: resolve(import.meta.dirname, '../../../build/bench-canvas'),
    emptyOutDir: true,
    rollupOptions: {
      input: {
        ours: resolve(import.meta.dirname, 'ours.html'),
        reactflow: resolve(import.meta.dirname, 'reactflow.html'),
      },
      // Libraries apart from the pages' own code, so that a profile can tell the two apart.
      output: { manualChunks: (id) => (id.includes('/node_modules/') ? 'libraries' : undefined) },
    },
  },
});
