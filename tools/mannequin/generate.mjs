#!/usr/bin/env node
// Writes the mannequin model into the director page's public models folder (or the path given).
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { buildModelBytes, MODEL_FILE_NAME } from './model.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const target = resolve(process.argv[2] ?? resolve(here, '../../director/public/models', MODEL_FILE_NAME));

const bytes = Buffer.from(await buildModelBytes());
const current = await readFile(target).catch(() => null);
if (current && current.equals(bytes)) {
  console.log(`mannequin: ${target} is up to date`);
} else {
  await mkdir(dirname(target), { recursive: true });
  await writeFile(target, bytes);
  console.log(`mannequin: wrote ${target} (${bytes.length} bytes)`);
}
