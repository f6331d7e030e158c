// Assembles the mannequin file: skeleton nodes, the skinned body and its one material.
import { Document, NodeIO, TextureInfo } from '@gltf-transform/core';
import { buildSkeleton, localTransforms } from './skeleton.mjs';
import { buildBodyCage } from './body.mjs';
import { buildSurface, MAX_INFLUENCES } from './surface.mjs';
import { encodeSurfaceTexture } from './texture.mjs';

export const MODEL_FILE_NAME = 'ue-mannequin-retopology.glb';

/** Builds the model in memory: the document plus the pieces tests like to look at. */
export function buildModelDocument() {
  const skeleton = buildSkeleton();
  const { joints } = skeleton;
  const transforms = localTransforms(joints);
  const surface = buildSurface(buildBodyCage(skeleton), joints.length);

  const document = new Document();
  document.getRoot().getAsset().generator = 'Tovani Studio mannequin generator';
  const buffer = document.createBuffer();
  const accessor = (type, array) => document.createAccessor().setType(type).setArray(array).setBuffer(buffer);

  const texture = document
    .createTexture('MannequinSurface')
    .setImage(new Uint8Array(encodeSurfaceTexture()))
    .setMimeType('image/png');
  const material = document
    .createMaterial('MannequinSurface')
    .setBaseColorTexture(texture)
    .setDoubleSided(true)
    .setRoughnessFactor(0.68)
    .setMetallicFactor(0.04);
  // Texture coordinates run to the very edges (0 and 1); wrapping would bleed one edge into
  // the other.
  material
    .getBaseColorTextureInfo()
    .setWrapS(TextureInfo.WrapMode.CLAMP_TO_EDGE)
    .setWrapT(TextureInfo.WrapMode.CLAMP_TO_EDGE);

  const primitive = document
    .createPrimitive()
    .setAttribute('POSITION', accessor('VEC3', surface.position))
    .setAttribute('NORMAL', accessor('VEC3', surface.normal))
    .setAttribute('TEXCOORD_0', accessor('VEC2', surface.uv))
    .setAttribute('JOINTS_0', accessor('VEC4', surface.joints))
    .setAttribute('WEIGHTS_0', accessor('VEC4', surface.weights))
    .setIndices(accessor('SCALAR', surface.indices))
    .setMaterial(material);
  const mesh = document.createMesh('MannequinBody').addPrimitive(primitive);

  const nodes = joints.map((joint, index) => {
    const { translation, rotation, scale } = transforms[index];
    return document
      .createNode(joint.name)
      .setTranslation(translation.toArray())
      .setRotation(rotation.toArray())
      .setScale(scale.toArray());
  });
  joints.forEach((joint, index) => {
    if (joint.parent >= 0) nodes[joint.parent].addChild(nodes[index]);
  });

  const inverseBind = new Float32Array(joints.length * 16);
  transforms.forEach(({ world }, index) => inverseBind.set(world.clone().invert().elements, index * 16));
  const skin = document
    .createSkin('MannequinSkin')
    .setSkeleton(nodes[0])
    .setInverseBindMatrices(accessor('MAT4', inverseBind));
  nodes.forEach((node) => skin.addJoint(node));

  const body = document.createNode('MannequinBody').setMesh(mesh).setSkin(skin);
  const root = document.createNode('Mannequin').addChild(body).addChild(nodes[0]);
  document.createScene('Mannequin').addChild(root);
  return { document, skeleton, surface };
}

export async function buildModelBytes() {
  const { document } = buildModelDocument();
  return new NodeIO().writeBinary(document);
}
