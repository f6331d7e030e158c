import { expect, test } from 'vitest';
import { node } from '../../core/test/fixtures';
import { modelChoices, modelForMode, sizeEntry } from './inspectorFields';

const settings = { imageModel: 'img-main', videoModel: '', imageModels: ['img-main', 'img-2'], videoModels: ['vid-a', 'vid-b'] };

test.each([
  ['video mode without a main video model takes the first of the list', 'video', 'vid-a'],
  ['image mode takes the main image model', 'image', 'img-main'],
] as const)('%s', (_, mode, model) => {
  expect(modelForMode(mode, settings)).toBe(model);
});

test.each([
  ['an image node offers image models and shows the main one', node('a', 0, 0, { type: 'image' }), ['img-main', 'img-2'], 'img-main'],
  ['a video config offers video models', node('c', 0, 0, { type: 'config', metadata: { generationMode: 'video', model: 'vid-b' } }), ['vid-a', 'vid-b'], 'vid-b'],
  ['a dropped model still shows', node('i', 0, 0, { type: 'image', metadata: { model: 'old' } }), ['old', 'img-main', 'img-2'], 'old'],
])('%s', (_, subject, choices, value) => {
  expect(modelChoices(subject, settings)).toEqual({ choices, value });
});

test('without any model list the only choice is the default model', () => {
  expect(modelChoices(node('i', 0, 0, { type: 'image' }), { ...settings, imageModel: '', imageModels: [] })).toEqual({ choices: ['默认模型'], value: '默认模型' });
});

test.each([
  ['50', 190, 190],
  ['', 120, 120],
  ['abc', 190, 190],
  ['480.5', 190, 480.5],
])('a size entry of %j with minimum %d gives %d', (text, minimum, expected) => {
  expect(sizeEntry(text, minimum)).toBe(expected);
});
