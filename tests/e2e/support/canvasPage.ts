// Driving the infinite canvas: projects seeded through the service, nodes
// found by their titles, pointer gestures in world coordinates.
import type { Locator, Page } from 'playwright-core';
import { storedToken } from './studio';

export interface StoredNode {
  id: string;
  type: string;
  title: string;
  position: { x: number; y: number };
  width: number;
  height: number;
  metadata: Record<string, unknown>;
}

export interface StoredCanvas {
  nodes: StoredNode[];
  edges: { id: string; fromNodeId: string; toNodeId: string }[];
  viewport: { x: number; y: number; zoom: number };
  backgroundMode: string;
}

/** A text node record for seeding; other kinds through `type`. */
export function seedNode(id: string, x: number, y: number, extra: Partial<StoredNode> = {}): StoredNode {
  return { id, type: 'text', title: id, position: { x, y }, width: 340, height: 240, metadata: { content: `${id} 的内容` }, ...extra };
}

/** A plain browser keeps its session in the service's cookie, which carries the same token. */
async function sessionCookie(page: Page, origin: string): Promise<string | undefined> {
  return (await page.context().cookies(`${origin}/api/`)).find((cookie) => cookie.name === 'tovani_session')?.value;
}

// Read once per page, so that calls still work while the page shows something else.
const tokens = new WeakMap<Page, string>();

/** Calls the service as the page's signed-in user. */
export async function serviceCall(page: Page, origin: string, path: string, init: { method?: string; body?: unknown } = {}) {
  const token = tokens.get(page) ?? (await storedToken(page)) ?? (await sessionCookie(page, origin)) ?? '';
  tokens.set(page, token);
  const response = await fetch(`${origin}/api${path}`, {
    method: init.method ?? 'GET',
    headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
    body: init.body === undefined ? undefined : JSON.stringify(init.body),
  });
  if (!response.ok) throw new Error(`${init.method ?? 'GET'} ${path}: ${response.status} ${await response.text()}`);
  const text = await response.text();
  return text ? JSON.parse(text) : undefined;
}

export function storedCanvas(page: Page, origin: string, projectId: string): Promise<StoredCanvas> {
  return serviceCall(page, origin, `/projects/${projectId}/canvas`);
}

/**
 * Creates a comic-drama project through the service (with a stored canvas when
 * `canvas` is given) and opens it from the project space.
 */
export async function openSeededProject(page: Page, origin: string, name: string, canvas?: Partial<StoredCanvas>): Promise<string> {
  const project = await serviceCall(page, origin, '/projects', { method: 'POST', body: { name, type: '漫剧' } });
  if (canvas) {
    await serviceCall(page, origin, `/projects/${project.id}/canvas`, {
      method: 'PUT',
      body: { nodes: [], edges: [], viewport: { x: 0, y: 0, zoom: 1 }, backgroundMode: 'dots', ...canvas },
    });
  }
  // The project space lists projects as it opens, so it is opened afresh.
  await page.getByRole('button', { name: '用户中心' }).click();
  await page.getByRole('button', { name: '项目空间' }).click();
  await projectCard(page, name).click();
  await canvasReady(page);
  return project.id;
}

export const projectCard = (page: Page, name: string): Locator => page.getByRole('article', { name, exact: true });

export async function canvasReady(page: Page) {
  await page.getByText('无限画布工作区').waitFor();
  await page.getByText('正在恢复画布...').waitFor({ state: 'detached' });
}

/** Waits until every change has reached the service. */
export async function saved(page: Page) {
  await page.locator('.save-state.saved').waitFor();
}

export const nodeCard = (page: Page, title: string): Locator =>
  page.locator('.canvas-node', { has: page.locator(`.node-title:text-is("${title}")`) });

export const nodeCards = (page: Page): Locator => page.locator('.canvas-node');

export const connections = (page: Page): Locator => page.locator('.connection-layer [data-connection-id]');

/** Where a world point lies in the window, for the current viewport. */
export async function toScreen(page: Page, world: { x: number; y: number }) {
  return page.evaluate(({ x, y }) => {
    const stage = document.querySelector('.canvas-stage')!.getBoundingClientRect();
    const layer = document.querySelector<HTMLElement>('.canvas-world')!;
    const matrix = new DOMMatrix(getComputedStyle(layer).transform);
    return { x: stage.left + matrix.e + x * matrix.a, y: stage.top + matrix.f + y * matrix.a };
  }, world);
}

/** Presses at one window point, moves in steps and releases at another. */
export async function dragBetween(page: Page, from: { x: number; y: number }, to: { x: number; y: number }, options: { hold?: () => Promise<void> } = {}) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x + (to.x - from.x) / 3, from.y + (to.y - from.y) / 3, { steps: 3 });
  await page.mouse.move(to.x, to.y, { steps: 5 });
  await options.hold?.();
  await page.mouse.up();
}

/** The centre of a node's head, where a press starts a drag. */
export async function headOf(card: Locator) {
  const box = (await card.locator('.node-head').boundingBox())!;
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

export async function centreOf(locator: Locator) {
  const box = (await locator.boundingBox())!;
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

/** The world position a card is drawn at. */
export function drawnPosition(card: Locator) {
  return card.evaluate((element) => {
    const matrix = new DOMMatrix(getComputedStyle(element).transform);
    return { x: matrix.e, y: matrix.f };
  });
}

export const shortcut = (key: string) => `Control+${key}`;
