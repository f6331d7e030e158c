// Reads a mannequin file with three.js's GLTFLoader outside a browser. The loader decodes
// pictures through the DOM, so here the PNG is decoded with pngjs instead.
import { DataTexture } from 'three';
import { GLTFLoader } from 'three/examples/jsm/loaders/GLTFLoader.js';
import { PNG } from 'pngjs';

function pngTexturesWithoutDom(parser) {
  return {
    name: 'png_without_dom',
    async loadTexture(index) {
      const textureDef = parser.json.textures[index];
      const imageDef = parser.json.images[textureDef.source];
      const bytes = await parser.getDependency('bufferView', imageDef.bufferView);
      const png = PNG.sync.read(Buffer.from(bytes));
      const texture = new DataTexture(new Uint8Array(png.data), png.width, png.height);
      texture.needsUpdate = true;
      return texture;
    },
  };
}

/** @param {Uint8Array} bytes a glTF binary */
export function parseModelInNode(bytes) {
  const loader = new GLTFLoader();
  loader.register(pngTexturesWithoutDom);
  const buffer = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
  return loader.parseAsync(buffer, '');
}
