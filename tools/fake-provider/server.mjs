#!/usr/bin/env node
// An OpenAI-compatible test double for tovani-server: model list, chat completions
// (plain and streamed), image generation with real PNG files, video tasks with a
// real MP4, failures on demand, and a record of what it received. Tests script it
// through /__control/ (see README.md). Never used outside tests.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import http from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { encodePng } from './png.mjs';

const here = dirname(fileURLToPath(import.meta.url));

const DEFAULT_MODELS = [
  { id: 'gpt-4o-mini', owned_by: 'openai' },
  { id: 'deepseek-chat', owned_by: 'deepseek' },
  { id: 'gpt-image-1', owned_by: 'openai' },
  { id: 'dall-e-3', owned_by: 'openai' },
  { id: 'sora-2', owned_by: 'openai' },
  { id: 'wan2.1-t2v', owned_by: 'alibaba' },
];

function freshState() {
  return {
    models: DEFAULT_MODELS.map((model) => ({ ...model })),
    replies: [],
    stream: { pieceChars: 2, pieceDelayMs: 5, holdBeforeLast: false, stampCount: 0 },
    failures: [],
    video: { pollsPerStage: 1, hold: false },
    image: { answer: 'b64_json', host: '' },
    requests: [],
    images: new Map(),
    videos: new Map(),
    releaseWaiters: [],
    nextId: 1,
  };
}

let state = freshState();
let sampleVideo = null;
let sampleDir = null;

function sampleVideoBytes() {
  if (!sampleVideo) {
    sampleDir = mkdtempSync(join(tmpdir(), 'fake-provider-'));
    const file = join(sampleDir, 'sample.mp4');
    execFileSync(join(here, 'make-sample-video.sh'), [file], { stdio: 'ignore' });
    sampleVideo = readFileSync(file);
  }
  return sampleVideo;
}

function sendJson(res, status, value) {
  const body = JSON.stringify(value);
  res.writeHead(status, { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(body) });
  res.end(body);
}

function sendError(res, status, message, code) {
  sendJson(res, status, { error: { message, type: 'fake_error', code: code ?? null } });
}

// Relays and local servers word their errors in different shapes.
function errorBody(rule) {
  const message = rule.message ?? 'Injected failure';
  if (rule.shape === 'string') return { error: message };
  if (rule.shape === 'detail') return { detail: message };
  return { error: { message, type: 'fake_error', code: null } };
}

// Answers with a scripted failure: a status (optionally with Retry-After), an
// HTML page such as a proxy sends, a dropped connection, or no answer at all.
async function sendFailure(req, res, rule) {
  if (rule.delayMs) await sleep(rule.delayMs);
  // Unanswered until the client gives up or the provider is reset.
  if (rule.hang) return state.releaseWaiters.push(() => res.destroy());
  if (rule.drop) return req.socket.destroy();
  if (rule.html) {
    const page = '<html><head><title>502 Bad Gateway</title></head><body><h1>502 Bad Gateway</h1></body></html>';
    res.writeHead(rule.status ?? 200, { 'Content-Type': 'text/html' });
    return res.end(page);
  }
  const body = JSON.stringify(errorBody(rule));
  const headers = { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(body) };
  if (rule.retryAfter !== undefined) headers['Retry-After'] = String(rule.retryAfter);
  res.writeHead(rule.status ?? 500, headers);
  res.end(body);
}

function readBody(req) {
  return new Promise((resolve) => {
    const parts = [];
    req.on('data', (part) => parts.push(part));
    req.on('end', () => resolve(Buffer.concat(parts).toString('utf8')));
  });
}

function parseJson(text) {
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const nowMs = () => performance.timeOrigin + performance.now();

function waitForRelease() {
  return new Promise((resolve) => state.releaseWaiters.push(resolve));
}

// The first matching rule with turns left answers instead of the normal handler.
function takeFailure(path, model) {
  const rule = state.failures.find(
    (candidate) =>
      (candidate.times === undefined || candidate.times > 0) &&
      (!candidate.path || path.includes(candidate.path)) &&
      (!candidate.model || candidate.model === model),
  );
  if (rule && rule.skip > 0) {
    rule.skip -= 1;
    return undefined;
  }
  if (rule && rule.times !== undefined) rule.times -= 1;
  return rule;
}

function knownModel(model) {
  return state.models.some((entry) => (typeof entry === 'string' ? entry : entry.id) === model);
}

function defaultReply(body) {
  const messages = Array.isArray(body.messages) ? body.messages : [];
  const lastUser = [...messages].reverse().find((message) => message.role === 'user');
  return `模拟回答：${lastUser ? String(lastUser.content) : ''}`;
}

function splitPieces(text, size) {
  const characters = Array.from(text);
  const pieces = [];
  for (let at = 0; at < characters.length; at += size) pieces.push(characters.slice(at, at + size).join(''));
  return pieces;
}

function chunkLine(model, content) {
  const event = { id: 'chatcmpl-fake', object: 'chat.completion.chunk', model, choices: [{ index: 0, delta: { content }, finish_reason: null }] };
  return `data: ${JSON.stringify(event)}\n\n`;
}

// Ends a stream the way a faulty provider does after `after` pieces: cut
// (closed without the end marker), reset, an error event, or a stall.
function breakStream(res, fault) {
  if (fault.streamFault === 'cut') return res.end();
  // A reset discards what the client has not read yet, so the pieces get a moment to arrive.
  if (fault.streamFault === 'reset') return setTimeout(() => res.socket?.resetAndDestroy?.() ?? res.destroy(), 100);
  if (fault.streamFault === 'error') {
    res.write(`data: ${JSON.stringify(errorBody(fault))}\n\n`);
    return res.end();
  }
  // 'stall': nothing more until the client gives up or the provider is reset
  state.releaseWaiters.push(() => res.destroy());
}

// The same faults in a plain answer: its error in a success body, or the body
// cut, reset or stalled half way.
function breakAnswer(res, fault, body) {
  if (fault.streamFault === 'error') return sendJson(res, 200, errorBody(fault));
  if (fault.streamFault === 'reset') return res.socket?.resetAndDestroy?.() ?? res.destroy();
  res.writeHead(200, { 'Content-Type': 'application/json' });
  res.write(body.slice(0, body.length / 2));
  if (fault.streamFault === 'cut') return res.end();
  state.releaseWaiters.push(() => res.destroy());
}

async function streamChat(res, model, reply, fault) {
  res.writeHead(200, { 'Content-Type': 'text/event-stream', 'Cache-Control': 'no-cache', Connection: 'keep-alive' });
  res.flushHeaders();
  const { pieceChars, pieceDelayMs, holdBeforeLast, stampCount } = state.stream;
  if (stampCount > 0) {
    // Benchmark mode: each piece carries the moment it was written.
    for (let index = 0; index < stampCount; index += 1) {
      await sleep(pieceDelayMs);
      res.write(chunkLine(model, `${nowMs().toFixed(3)};`));
    }
  } else {
    const pieces = splitPieces(reply, Math.max(1, pieceChars));
    for (let index = 0; index < pieces.length; index += 1) {
      if (fault && index === (fault.after ?? 0)) return breakStream(res, fault);
      if (index === pieces.length - 1 && holdBeforeLast) await waitForRelease();
      else if (index > 0) await sleep(pieceDelayMs);
      if (res.destroyed) return;
      res.write(chunkLine(model, pieces[index]));
    }
  }
  if (fault) return breakStream(res, fault);
  res.write('data: [DONE]\n\n');
  res.end();
}

async function chatCompletions(req, res, body, fault) {
  const model = String(body.model ?? '');
  if (!knownModel(model)) return sendError(res, 404, `The model \`${model}\` does not exist`, 'model_not_found');
  const reply = state.replies.length ? state.replies.shift() : defaultReply(body);
  if (body.stream) return streamChat(res, model, reply, fault);
  const completion = {
    id: 'chatcmpl-fake',
    object: 'chat.completion',
    model,
    choices: [{ index: 0, message: { role: 'assistant', content: reply }, finish_reason: 'stop' }],
  };
  if (fault) return breakAnswer(res, fault, JSON.stringify(completion));
  sendJson(res, 200, completion);
}

function parseSize(size) {
  const match = /^(\d{1,4})x(\d{1,4})$/.exec(String(size ?? '1024x1024'));
  return match ? [Number(match[1]), Number(match[2])] : null;
}

function imageGenerations(req, res, body, providerOrigin) {
  // Files may be offered from another host than the API, as CDNs do.
  const origin = state.image.host ? providerOrigin.replace('127.0.0.1', state.image.host) : providerOrigin;
  const answer = body.response_format === 'url' || state.image.answer === 'url' ? 'url' : 'b64_json';
  const model = String(body.model ?? '');
  if (!knownModel(model)) return sendError(res, 404, `The model \`${model}\` does not exist`, 'model_not_found');
  const size = parseSize(body.size);
  if (!size) return sendError(res, 400, `Invalid size: ${body.size}`);
  const count = Math.min(Math.max(Number(body.n ?? 1), 1), 4);
  const data = [];
  for (let index = 0; index < count; index += 1) {
    const id = state.nextId++;
    const png = encodePng(size[0], size[1], id);
    if (answer === 'url') {
      state.images.set(String(id), png);
      data.push({ url: `${origin}/files/images/${id}.png` });
    } else {
      data.push({ b64_json: png.toString('base64') });
    }
  }
  sendJson(res, 200, { created: Math.floor(Date.now() / 1000), data });
}

function videoView(video) {
  return {
    id: video.id,
    object: 'video',
    model: video.model,
    status: video.status,
    progress: video.progress,
    seconds: video.seconds,
    size: video.size,
    ...(video.error ? { error: { message: video.error } } : {}),
  };
}

function createVideo(req, res, body) {
  const model = String(body.model ?? '');
  if (!knownModel(model)) return sendError(res, 404, `The model \`${model}\` does not exist`, 'model_not_found');
  const video = {
    id: `video_${state.nextId++}`,
    model,
    status: 'queued',
    progress: 0,
    polls: 0,
    seconds: String(body.seconds ?? '4'),
    size: String(body.size ?? '1280x720'),
  };
  state.videos.set(video.id, video);
  sendJson(res, 200, videoView(video));
}

function advanceVideo(video) {
  if (video.status === 'cancelled' || video.status === 'failed' || video.status === 'completed') return;
  video.polls += 1;
  const stage = state.video.pollsPerStage;
  if (video.polls <= stage) {
    video.status = 'queued';
  } else if (video.polls <= 2 * stage || state.video.hold) {
    video.status = 'in_progress';
    video.progress = Math.min(90, Math.round(((video.polls - stage) / (stage + 1)) * 90));
  } else {
    video.status = 'completed';
    video.progress = 100;
  }
}

function videoRoute(req, res, parts) {
  const video = state.videos.get(parts[2]);
  if (!video) return sendError(res, 404, 'No such video');
  if (parts[3] === 'content') {
    if (video.status !== 'completed') return sendError(res, 409, 'Video is not ready');
    const bytes = sampleVideoBytes();
    res.writeHead(200, { 'Content-Type': 'video/mp4', 'Content-Length': bytes.length });
    return res.end(bytes);
  }
  if (req.method === 'DELETE') {
    video.status = 'cancelled';
    return sendJson(res, 200, videoView(video));
  }
  advanceVideo(video);
  sendJson(res, 200, videoView(video));
}

// `aborted` turns true when the client closes the connection before the answer has ended.
function recordRequest(req, res, path, text) {
  const record = { method: req.method, path, headers: req.headers, body: parseJson(text), aborted: false };
  res.on('close', () => {
    if (!res.writableFinished) record.aborted = true;
  });
  state.requests.push(record);
}

async function control(req, res, path, body) {
  const action = path.slice('/__control/'.length);
  switch (action) {
    case 'reset':
      state.releaseWaiters.forEach((resolve) => resolve());
      state = freshState();
      return sendJson(res, 200, { ok: true });
    case 'models':
      state.models = Array.isArray(body?.data) ? body.data : DEFAULT_MODELS;
      return sendJson(res, 200, { ok: true });
    case 'chat':
      state.replies.push(...(Array.isArray(body?.replies) ? body.replies.map(String) : []));
      return sendJson(res, 200, { ok: true });
    case 'stream':
      Object.assign(state.stream, body ?? {});
      return sendJson(res, 200, { ok: true });
    case 'fail':
      state.failures.push(...(Array.isArray(body?.rules) ? body.rules : []));
      return sendJson(res, 200, { ok: true });
    case 'video':
      Object.assign(state.video, body ?? {});
      return sendJson(res, 200, { ok: true });
    case 'image':
      Object.assign(state.image, body ?? {});
      return sendJson(res, 200, { ok: true });
    case 'release': {
      const waiters = state.releaseWaiters;
      state.releaseWaiters = [];
      state.video.hold = false;
      waiters.forEach((resolve) => resolve());
      return sendJson(res, 200, { released: waiters.length });
    }
    case 'requests':
      return sendJson(res, 200, { data: state.requests });
    default:
      return sendError(res, 404, `Unknown control action: ${action}`);
  }
}

async function handle(req, res) {
  const origin = `http://${req.headers.host}`;
  const url = new URL(req.url, origin);
  const path = url.pathname;
  const text = await readBody(req);
  const body = parseJson(text);

  if (path.startsWith('/__control/')) return control(req, res, path, body);
  if (path.startsWith('/files/')) recordRequest(req, res, path, text);
  if (path.startsWith('/files/images/')) {
    const png = state.images.get(path.slice('/files/images/'.length).replace(/\.png$/, ''));
    if (!png) return sendError(res, 404, 'No such file');
    res.writeHead(200, { 'Content-Type': 'image/png', 'Content-Length': png.length });
    return res.end(png);
  }
  if (!path.startsWith('/v1/')) return sendError(res, 404, 'Not found');

  recordRequest(req, res, path, text);
  const failure = takeFailure(path, body?.model);
  // A stream fault lets the answer begin and breaks it later; a bare delay only slows it.
  const streamFault = failure?.streamFault ? failure : undefined;
  const onlyDelayed = failure && !streamFault && !failure.status && !failure.drop && !failure.html && !failure.hang;
  if (onlyDelayed) await sleep(failure.delayMs ?? 0);
  else if (failure && !streamFault) return sendFailure(req, res, failure);
  const authorization = req.headers.authorization ?? '';
  if (!/^Bearer \S+/.test(authorization)) return sendError(res, 401, 'Incorrect API key provided', 'invalid_api_key');

  const parts = path.split('/').filter(Boolean); // ["v1", ...]
  if (req.method === 'GET' && path === '/v1/models') {
    return sendJson(res, 200, { object: 'list', data: state.models });
  }
  if (req.method === 'POST' && path === '/v1/chat/completions') return chatCompletions(req, res, body ?? {}, streamFault);
  if (req.method === 'POST' && path === '/v1/images/generations') return imageGenerations(req, res, body ?? {}, origin);
  if (req.method === 'POST' && path === '/v1/videos') return createVideo(req, res, body ?? {});
  if (parts[1] === 'videos' && parts.length >= 3) return videoRoute(req, res, parts);
  sendError(res, 404, `Unknown endpoint ${req.method} ${path}`);
}

const server = http.createServer((req, res) => {
  handle(req, res).catch((error) => {
    if (!res.headersSent) sendError(res, 500, String(error?.message ?? error));
    else res.destroy();
  });
});

const portArgument = process.argv.indexOf('--port');
const port = portArgument > 0 ? Number(process.argv[portArgument + 1]) : 0;
server.listen(port, '127.0.0.1', () => {
  console.log(`fake-provider listening on http://127.0.0.1:${server.address().port}`);
});

function shutdown() {
  if (sampleDir) rmSync(sampleDir, { recursive: true, force: true });
  process.exit(0);
}
process.on('SIGTERM', shutdown);
process.on('SIGINT', shutdown);
