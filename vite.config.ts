import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { settingsDefines } from './build-settings.ts';

export default defineConfig({
  plugins: [react()],
  define: settingsDefines(),
  publicDir: false,
  build: { outDir: 'dist', emptyOutDir: true },
  server: { host: '127.0.0.1', port: 1420 },
  test: {
    include: ['src/**/*.test.{ts,tsx}', 'director/src/**/*.test.{ts,tsx}', 'tools/**/*.test.{ts,mjs}'],
    environment: 'node',
  },
});
