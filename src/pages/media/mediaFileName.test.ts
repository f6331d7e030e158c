import { describe, expect, test } from 'vitest';
import { mediaFileName } from './mediaFileName';

const now = new Date('2024-05-01T10:20:30.456Z');

describe('mediaFileName', () => {
  test.each([
    { url: 'http://127.0.0.1:3210/media/3f2a.png', kind: 'image', name: '3f2a.png' },
    { url: '/media/clip%20one.mp4?v=2#t=1', kind: 'video', name: 'clip one.mp4' },
    { url: 'data:image/jpeg;base64,AAAA', kind: 'image', name: 'tovani-image-20240501102030.jpg' },
    { url: 'https://cdn.example.com/render?id=7', kind: 'video', name: 'tovani-video-20240501102030.mp4' },
    { url: 'blob:http://127.0.0.1/5d1e', kind: 'image', name: 'tovani-image-20240501102030.png' },
  ] as const)('$url', ({ url, kind, name }) => {
    expect(mediaFileName(url, kind, now)).toBe(name);
  });
});
