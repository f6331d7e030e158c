import type { GLTF } from 'three/examples/jsm/loaders/GLTFLoader.js';

export function parseModelInNode(bytes: Uint8Array): Promise<GLTF>;
