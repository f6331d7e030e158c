export const MODEL_FILE_NAME: string;
export function buildModelBytes(): Promise<Uint8Array>;
