// What the browser tests share: chromium as a phone, the page's server, checks that are counted,
// and a finger on the page through the browser's own touch input.
import { spawn, execFileSync } from 'node:child_process';
import { resolve } from 'node:path';
import { chromium } from 'playwright-core';

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const CHROMIUM_ARGS = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];
// Where the menu's buttons sit as fractions of the screen, for a summary without rects.
const FALLBACK_CENTRES = { Play: [0.5, 0.576], Share: [0.82, 0.59], Pause: [0.9, 0.059] };

const results = { passed: 0, failed: 0 };
export function check(name, ok, detail = '') {
  if (ok) {
    results.passed += 1;
    console.log(`ok   ${name}`);
  } else {
    results.failed += 1;
    console.log(`FAIL ${name}${detail ? `: ${detail}` : ''}`);
  }
}

// Prints the closing line and ends the process with the outcome.
export function finish() {
  console.log(`${results.passed} passed, ${results.failed} failed`);
  process.exit(results.failed === 0 ? 0 : 1);
}

// Runs a browser test's main within `minutes`, whatever hangs or throws, then prints the closing
// line and ends the process with the outcome.
export async function runBrowserTest(what, minutes, main) {
  const timer = setTimeout(() => {
    check(`${what} ran within ${minutes} minutes`, false);
    finish();
  }, minutes * 60 * 1000);
  try {
    await main();
  } catch (error) {
    check(`${what} ran to its end`, false, error.stack);
  }
  clearTimeout(timer);
  finish();
}

// The page served from `site` and a headless chromium, for `play(browser, url)`; both are
// stopped afterwards.
export async function withServedPage(site, play) {
  const { server, url } = await startServer(site);
  const browser = await chromium.launch({ executablePath: findChromium(), args: CHROMIUM_ARGS });
  try {
    await play(browser, url);
  } finally {
    await browser.close();
    await stopServer(server);
  }
}

export function findChromium() {
  if (process.env.ROLLWAY_CHROMIUM) return process.env.ROLLWAY_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
}

export function startServer(site, port = 0) {
  const server = spawn('python3', [resolve(import.meta.dirname, '../../scripts/serve-web'), site, String(port)],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolveUrl, reject) => {
    server.stdout.once('data', (line) => resolveUrl({ server, url: String(line).trim() }));
    server.once('exit', (code) => reject(new Error(`the page server stopped (${code})`)));
  });
}

export function stopServer(server) {
  return new Promise((done) => {
    server.removeAllListeners('exit');
    server.once('exit', done);
    server.kill();
  });
}

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
export const summary = (page) => page.evaluate(() => window.rollway.summary());

export async function waitFor(page, test, timeoutMs, what) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const s = await summary(page);
    if (s && test(s)) return s;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

export async function loadGame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.rollway && (window.rollway.firstFrameMs !== null || window.rollway.failure),
    null, { timeout: 120000 });
  return page.evaluate(() => window.rollway.firstFrameMs);
}

// A summary rect (canvas pixels, y down) in CSS pixels of the page.
export function cssRect(s, rect, viewport) {
  const sx = viewport.width / s.screen.w;
  const sy = viewport.height / s.screen.h;
  return { x: rect.x * sx, y: rect.y * sy, w: rect.w * sx, h: rect.h * sy };
}

// A finger on the page, through the browser's own touch input.
export class Finger {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }

  send(type, points) {
    return this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  }

  // Held long enough to span frames on a slow machine.
  async tap(x, y) {
    await this.send('touchStart', [{ x, y }]);
    await sleep(150);
    await this.send('touchEnd', []);
  }

  // Slow enough that every frame sees the finger move, even on a busy machine.
  async swipe(x, y, dx, dy, steps = 8) {
    await this.send('touchStart', [{ x, y }]);
    for (let i = 1; i <= steps; i += 1) {
      await sleep(40);
      await this.send('touchMove', [{ x: x + (dx * i) / steps, y: y + (dy * i) / steps }]);
    }
    await sleep(40);
    await this.send('touchEnd', []);
  }

  // The centre of a widget, in CSS pixels.
  async tapWidget(name) {
    const s = await summary(this.page);
    const entry = s.ui[name];
    const rect = entry && entry.rect;
    const viewport = this.page.viewportSize();
    if (rect && s.screen) {
      const css = cssRect(s, rect, viewport);
      await this.tap(css.x + css.w / 2, css.y + css.h / 2);
    } else {
      await this.tap(FALLBACK_CENTRES[name][0] * viewport.width, FALLBACK_CENTRES[name][1] * viewport.height);
    }
  }
}

// The board's best row as the player sees it, opened from the menu and closed again.
export async function boardTop(page, finger) {
  await finger.tapWidget('Leaderboard');
  const open = await waitFor(page, (s) => s.ui.LeaderboardScreen.active && s.ui.LeaderboardStatus.text !== 'Loading...',
    10000, 'the board').catch(() => null);
  const top = open && open.ui.LeaderboardRank1.active ? open.ui.LeaderboardScore1.text : null;
  await finger.tapWidget('LeaderboardClose');
  await waitFor(page, (s) => !s.ui.LeaderboardScreen.active, 5000, 'the board to close').catch(() => null);
  return top;
}
