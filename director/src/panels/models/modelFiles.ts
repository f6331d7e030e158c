import type { Desk } from '../../bridge/startDesk';
import { TRACKED, TRANSIENT } from '../../core/editor/editor';
import { mediaScopeName } from '../../core/media/mediaStore';
import { addLocalModelAsset, modelFormat, nextAssetId, rebindModelAsset, removeImportedAsset } from '../../core/objects/modelAssets';
import { parseModel } from '../../view/props/parseModel';

export const MAX_MODEL_BYTES = 200 * 1024 * 1024;

export const MODEL_MESSAGES = {
  onlyFbxObj: '当前仅支持 FBX / OBJ 模型文件',
  rebindFailed: '模型重新导入失败',
  empty: '模型文件是空的，未导入',
  tooLarge: '模型文件超过 200 MB，未导入',
  unreadable: '无法读取模型文件，未导入',
  unparseable: '模型文件已损坏或格式无法识别，未导入',
} as const;

/** A model file the desk refuses, with the message that says why. */
export class ModelFileError extends Error {}

/** Asset ids of files still being written, so that imports running side by side take different ids. */
const reserved = new Set<string>();

/** Reads and parses a chosen model file, so that only files three.js can draw reach the store. */
async function checkedModelFile(file: File): Promise<Blob> {
  const format = modelFormat(file.name);
  if (!format) throw new ModelFileError(MODEL_MESSAGES.onlyFbxObj);
  if (file.size === 0) throw new ModelFileError(MODEL_MESSAGES.empty);
  if (file.size > MAX_MODEL_BYTES) throw new ModelFileError(MODEL_MESSAGES.tooLarge);
  let bytes: ArrayBuffer;
  try {
    bytes = await file.arrayBuffer();
  } catch {
    throw new ModelFileError(MODEL_MESSAGES.unreadable);
  }
  try {
    parseModel(bytes, format);
  } catch {
    throw new ModelFileError(MODEL_MESSAGES.unparseable);
  }
  return new Blob([bytes]);
}

/** Points an asset at a new object URL (or at none), releasing the one it had. */
function setModelUrl(desk: Desk, assetId: string, file: Blob | null) {
  const { editor } = desk;
  const old = editor.getState().modelUrls[assetId];
  const url = file ? editor.objectUrls.create(file) : null;
  editor.apply((state) => {
    const { [assetId]: _released, ...others } = state.modelUrls;
    return { ...state, modelUrls: url ? { ...others, [assetId]: url } : others };
  }, TRANSIENT);
  if (old) editor.objectUrls.revoke(old);
}

/**
 * Stores a local model file under a new asset id and lists it in the library; with
 * `addToScene` an object for it is placed and selected. A refused file changes nothing.
 */
export async function importLocalModelFile(desk: Desk, file: File, addToScene: boolean): Promise<void> {
  const { editor } = desk;
  const checked = await checkedModelFile(file);
  const scope = editor.scope();
  const assetId = nextAssetId(editor.getState().project, reserved);
  reserved.add(assetId);
  try {
    // A failed write is survivable: the model shows for this session and is marked missing later.
    await editor.media.writeModelFile(mediaScopeName(scope), assetId, checked).catch(() => undefined);
    if (editor.scope() !== scope) {
      await editor.media.deleteModelFile(mediaScopeName(scope), assetId).catch(() => undefined);
      return;
    }
    editor.apply(addLocalModelAsset(assetId, file.name, addToScene), TRACKED);
    setModelUrl(desk, assetId, checked);
  } finally {
    reserved.delete(assetId);
  }
}

/** Toolbar and library imports ignore other file types and report every other refusal. */
export async function importFromChooser(desk: Desk, files: readonly File[], addToScene: boolean, report: (text: string) => void) {
  for (const file of files) {
    if (!modelFormat(file.name)) continue;
    try {
      await importLocalModelFile(desk, file, addToScene);
    } catch (error) {
      report(error instanceof ModelFileError ? error.message : MODEL_MESSAGES.unreadable);
    }
  }
}

/** Draws a model asset from another file; objects keep their transforms. */
export async function rebindLocalModelFile(desk: Desk, assetId: string, file: File): Promise<void> {
  const { editor } = desk;
  let checked: Blob;
  try {
    checked = await checkedModelFile(file);
  } catch (error) {
    const wrongType = error instanceof ModelFileError && error.message === MODEL_MESSAGES.onlyFbxObj;
    throw new ModelFileError(wrongType ? MODEL_MESSAGES.onlyFbxObj : MODEL_MESSAGES.rebindFailed);
  }
  try {
    await editor.media.writeModelFile(mediaScopeName(editor.scope()), assetId, checked);
  } catch {
    throw new ModelFileError(MODEL_MESSAGES.rebindFailed);
  }
  editor.apply(rebindModelAsset(assetId, file.name), TRACKED);
  setModelUrl(desk, assetId, checked);
}

/** Removes a model from the library with every object using it, and its stored file. */
export async function removeLocalModel(desk: Desk, assetId: string): Promise<void> {
  const { editor } = desk;
  editor.apply(removeImportedAsset(assetId), TRACKED);
  setModelUrl(desk, assetId, null);
  await editor.media.deleteModelFile(mediaScopeName(editor.scope()), assetId).catch(() => undefined);
}
