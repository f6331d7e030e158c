#!/usr/bin/env node
// Writes the mannequin model into the director page's public models folder (or the path given).
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { buildModelBytes, MODEL_FILE_NAME } from './model.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const DEFAULT_MODEL_PATH = resolve(here, '../../director/public/models', MODEL_FILE_NAME);

/** Writes the model unless the file already holds exactly these bytes. */
export async function writeModel(target = DEFAULT_MODEL_PATH) {
  const bytes = Buffer.from(await buildModelBytes());
  const current = await readFile(target).catch(() => null);
  if (current && current.equals(bytes)) return { target, written: false, size: bytes.length };
  await mkdir(dirname(target), { recursive: true });
  await writeFile(target, bytes);
  return { target, written: true, size: bytes.length };
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const { target, written, size } = await writeModel(process.argv[2] ? resolve(process.argv[2]) : undefined);
  console.log(written ? `mannequin: wrote ${target} (${size} bytes)` : `mannequin: ${target} is up to date`);
}
