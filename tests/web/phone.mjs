// The page on phones of several shapes, held both ways: the canvas's backing size at each, the
// UI clear of the safe-area insets, every tap target big enough for a thumb, a lost GPU context
// given back, and the download compressed with a loading bar that counts it truly.
//
//   node phone.mjs SITE_FOLDER OUTPUT_FOLDER
//
// Ends with the line "N passed, N failed".
import { createServer, request } from 'node:http';
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import {
  Finger, PHONE, check, cssRect, loadGame, sleep, summary, waitFor, runBrowserTest, withServedPage,
} from './harness.mjs';

const [site, output] = process.argv.slice(2).map((p) => resolve(p));
mkdirSync(output, { recursive: true });

const PHONES = [
  { name: '390x844 at 3', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  { name: '360x640 at 2', viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 },
  { name: '844x390 at 3', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 },
];
const MIN_TAP_CSS_PX = 44;

async function canvasSize(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return { w: canvas.width, h: canvas.height, cssW: innerWidth, cssH: innerHeight, ratio: devicePixelRatio };
  });
}

// The canvas is its CSS box times the pixel ratio, within a frame or two of any change.
async function checkBacking(page, what) {
  const want = (c) => c.w === Math.round(c.cssW * c.ratio) && c.h === Math.round(c.cssH * c.ratio);
  let size = await canvasSize(page);
  for (let i = 0; i < 20 && !want(size); i += 1) {
    await sleep(50);
    size = await canvasSize(page);
  }
  check(`the canvas is its CSS size times the pixel ratio ${what}`, want(size), JSON.stringify(size));
}

const tappable = (s) => Object.entries(s.ui).filter(([, e]) => e.active && e.rect && 'interactable' in e);

async function checkTapTargets(page, what) {
  await sleep(200);
  const s = await summary(page);
  const small = tappable(s).map(([name, e]) => [name, cssRect(s, e.rect, page.viewportSize())])
    .filter(([, r]) => Math.min(r.w, r.h) < MIN_TAP_CSS_PX - 0.5)
    .map(([name, r]) => `${name} ${r.w.toFixed(0)}x${r.h.toFixed(0)}`);
  check(`every tap target is at least ${MIN_TAP_CSS_PX} CSS px ${what}`, small.length === 0, small.join(', '));
}

async function phoneShapes(browser, url) {
  for (const phone of PHONES) {
    const context = await browser.newContext({ ...PHONE, ...phone });
    const page = await context.newPage();
    await loadGame(page, url);
    await waitFor(page, (s) => s.frames > 5, 10000, 'the menu');
    await checkBacking(page, `at ${phone.name}`);
    await checkTapTargets(page, `on the menu at ${phone.name}`);
    const { width, height } = phone.viewport;
    await page.setViewportSize({ width: height, height: width });
    await checkBacking(page, `at ${phone.name} turned`);
    await checkTapTargets(page, `on the menu at ${phone.name} turned`);
    await page.screenshot({ path: join(output, `menu-${height}x${width}.png`), scale: 'css' });
    await context.close();
  }
}

async function playingPage(browser, url, phone, before) {
  const context = await browser.newContext({ ...PHONE, ...phone });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  if (before) await before(cdp);
  await loadGame(page, url);
  await waitFor(page, (s) => s.frames > 5, 10000, 'the menu');
  const finger = new Finger(page, cdp);
  await finger.tapWidget('Play');
  await waitFor(page, (s) => s.timeScale > 0, 10000, 'the run to start');
  return { context, page, finger };
}

// Chromium takes the insets a phone reports; the HUD must keep clear of them.
async function safeAreas(browser, url) {
  const cases = [
    { phone: PHONES[0], insets: { top: 47, bottom: 34, left: 0, right: 0 } },
    { phone: PHONES[2], insets: { top: 0, bottom: 21, left: 47, right: 47 } },
  ];
  for (const { phone, insets } of cases) {
    let supported = true;
    const { context, page, finger } = await playingPage(browser, url, phone, (cdp) =>
      cdp.send('Emulation.setSafeAreaInsetsOverride', { insets }).catch(() => { supported = false; }));
    check(`the browser takes safe-area insets at ${phone.name}`, supported);
    const s = await waitFor(page, (x) => x.ui.Pause && x.ui.Pause.active, 5000, 'the HUD');
    const viewport = page.viewportSize();
    const outside = ['Pause', 'Attempts', 'Score'].filter((name) => s.ui[name] && s.ui[name].rect).filter((name) => {
      const r = cssRect(s, s.ui[name].rect, viewport);
      return r.y < insets.top - 0.5 || r.x < insets.left - 0.5 || r.x + r.w > viewport.width - insets.right + 0.5 ||
        r.y + r.h > viewport.height - insets.bottom + 0.5;
    });
    check(`the HUD keeps inside the safe area at ${phone.name}`, supported && outside.length === 0, outside.join(', '));
    const name = `${phone.viewport.width}x${phone.viewport.height}`;
    await page.screenshot({ path: join(output, `safe-area-play-${name}.png`), scale: 'css' });
    await finger.tapWidget('Pause');
    await waitFor(page, (x) => x.timeScale === 0, 5000, 'the pause').catch(() => null);
    await page.screenshot({ path: join(output, `safe-area-pause-${name}.png`), scale: 'css' });
    await context.close();
  }
}

// A PNG of a uniform screen packs into a few kilobytes; a drawn frame does not.
const looksDrawn = (png) => png.length > 30000;

async function lostContext(browser, url) {
  const { context, page } = await playingPage(browser, url, PHONES[0]);
  const drawn = await page.screenshot();
  await page.evaluate(() => {
    const gl = document.getElementById('canvas').getContext('webgl2');
    window.loseContext = gl.getExtension('WEBGL_lose_context');
    window.loseContext.loseContext();
  });
  const lost = await page.waitForFunction(() => window.rollway.contextLost, null, { timeout: 5000 })
    .then(() => true).catch(() => false);
  const paused = await summary(page);
  check('a lost GPU context pauses the run and says so', lost && paused.timeScale === 0 &&
    (await page.isVisible('#status-text')), JSON.stringify({ lost, timeScale: paused.timeScale }));
  await page.screenshot({ path: join(output, 'context-lost.png') });
  await page.evaluate(() => window.loseContext.restoreContext());
  const back = await page.waitForFunction(() => !window.rollway.contextLost, null, { timeout: 10000 })
    .then(() => true).catch(() => false);
  await sleep(500);
  const redrawn = await page.screenshot({ path: join(output, 'context-restored.png') });
  const menu = await summary(page);
  check('a context given back draws the game again, on the pause menu',
    back && looksDrawn(drawn) && looksDrawn(redrawn) && menu.ui.MainMenu.active && menu.timeScale === 0,
    JSON.stringify({ back, before: drawn.length, after: redrawn.length, menu: menu.ui.MainMenu.active }));
  await context.close();
}

function fetchBytes(url, encoding) {
  return new Promise((done, fail) => {
    request(url, { headers: { 'Accept-Encoding': encoding } }, (response) => {
      let bytes = 0;
      response.on('data', (chunk) => { bytes += chunk.length; });
      response.on('end', () => done({ encoding: response.headers['content-encoding'] || 'identity', bytes }));
    }).on('error', fail).end();
  });
}

const loadedMb = (text) => parseFloat(text.replace(/^\D*/, ''));

// The page server as a slow phone network reaches it: each request waits `latencyMs`, and
// bodies arrive at `bytesPerSecond`, compressed as the server sent them.
function slowProxy(target, bytesPerSecond, latencyMs) {
  const proxy = createServer((incoming, outgoing) => {
    setTimeout(() => {
      const upstream = request(new URL(incoming.url, target), { headers: incoming.headers }, (response) => {
        outgoing.writeHead(response.statusCode, response.headers);
        response.on('data', (chunk) => {
          response.pause();
          outgoing.write(chunk);
          setTimeout(() => response.resume(), (chunk.length * 1000) / bytesPerSecond);
        });
        response.on('end', () => outgoing.end());
      });
      upstream.on('error', () => outgoing.destroy());
      upstream.end();
    }, latencyMs);
  });
  return new Promise((done) => proxy.listen(0, '127.0.0.1', () => done(proxy)));
}

// The server sends the packed copy, and the bar counts what arrives against the whole game.
async function compressedDownload(browser, url) {
  const wasm = new URL('rollway.wasm', url).href;
  const plain = await fetchBytes(wasm, 'identity');
  const packed = await fetchBytes(wasm, 'gzip, deflate, br');
  check('the game is sent compressed to a browser that accepts it',
    packed.encoding !== 'identity' && packed.bytes < plain.bytes / 2, JSON.stringify({ plain, packed }));

  const proxy = await slowProxy(url, 1600000 / 8, 150);
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${proxy.address().port}/`);
  const samples = [];
  while (!(await page.evaluate(() => window.rollway.firstFrameMs !== null || !!window.rollway.failure))) {
    samples.push(await page.evaluate(() => ({
      fill: parseFloat(document.getElementById('status-fill').style.width) || 0,
      text: document.getElementById('status-text').textContent,
    })));
    await sleep(100);
  }
  const total = plain.bytes / 1048576;
  const counted = samples.filter((x) => /MB/.test(x.text));
  const off = counted.filter((x) => Math.abs(x.fill - (100 * loadedMb(x.text)) / total) > 5);
  check('the loading bar counts what arrives against the whole game', counted.length > 10 && off.length === 0,
    JSON.stringify({ samples: counted.length, off: off.slice(0, 3) }));
  await context.close();
  proxy.close();
}

await runBrowserTest('the phone test', 10, () => withServedPage(site, async (browser, url) => {
  await phoneShapes(browser, url);
  await safeAreas(browser, url);
  await lostContext(browser, url);
  await compressedDownload(browser, url);
}));
