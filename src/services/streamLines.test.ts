import { describe, expect, test } from 'vitest';
import { StreamLineSplitter, readStreamLine } from './streamLines';

const bytes = (text: string) => new TextEncoder().encode(text);

/** Cuts the UTF-8 encoding of `text` at the given byte offsets. */
function piecesOf(text: string, cuts: number[]): Uint8Array[] {
  const all = bytes(text);
  const bounds = [0, ...cuts, all.length];
  return bounds.slice(1).map((end, index) => all.slice(bounds[index], end));
}

function splitAll(pieces: Uint8Array[]) {
  const splitter = new StreamLineSplitter();
  return [...pieces.flatMap((piece) => splitter.push(piece)), ...splitter.finish()];
}

describe('StreamLineSplitter', () => {
  const body = 'data: {"text":"你好"}\r\ndata: {"text":"世界"}\n';

  test.each([
    ['in one piece', []],
    // "你" is three bytes starting at offset 15: cut after its first and second byte
    ['cut inside a multi-byte character', [16]],
    ['cut twice inside one character', [16, 17]],
    ['cut inside a line', [5, 30]],
    ['cut between "\\r" and "\\n"', [24]],
    ['cut into single bytes', Array.from({ length: bytes(body).length - 1 }, (_, index) => index + 1)],
  ])('%s', (_name, cuts) => {
    expect(splitAll(piecesOf(body, cuts))).toEqual(['data: {"text":"你好"}', 'data: {"text":"世界"}']);
  });

  test('a last line without a line break is still delivered', () => {
    expect(splitAll(piecesOf('data: a\ndata: b', [9]))).toEqual(['data: a', 'data: b']);
  });

  test('a character cut at the very end of the stream is completed by finish', () => {
    const splitter = new StreamLineSplitter();
    expect(splitter.push(bytes('好').slice(0, 2))).toEqual([]);
    expect(splitter.finish()).toEqual(['\uFFFD']);
  });
});

describe('readStreamLine', () => {
  test.each([
    ['data: {"text":"你"}', { kind: 'text', text: '你' }],
    ['data:{"text":"紧贴"}', { kind: 'text', text: '紧贴' }],
    ['data:   {"text":"x"}  ', { kind: 'text', text: 'x' }],
    ['data: [DONE]', { kind: 'done' }],
    ['data: {"error":"回答中断"}', { kind: 'error', message: '回答中断' }],
    ['data: {"error":{"message":"额度不足"}}', { kind: 'error', message: '额度不足' }],
    [' data: {"text":"x"}', null],
    ['event: {"text":"x"}', null],
    ['data:', null],
    ['data: not json', null],
    ['data: {"delta":"x"}', null],
    ['data: {"text":5}', null],
    ['data: {"text":""}', null],
    ['data: {"error":""}', null],
    ['data: null', null],
    ['', null],
  ])('%j reads as %j', (line, expected) => {
    expect(readStreamLine(line)).toEqual(expected);
  });
});
