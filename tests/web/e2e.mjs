// The web build end to end in Debian's chromium, emulating a phone: loads the page, plays with
// real touch events, reads the game through window.rollway.summary(), pauses by hiding the page,
// and checks that progress outlives a reload, a killed tab and a browser restart, that sharing
// falls back to a download and the clipboard, that storage which refuses every write leaves a
// playable game, and that the page loads from its offline cache once the server is gone; the
// leaderboard's rows outlive the reload and the killed tab too.
//
//   node e2e.mjs SITE_FOLDER OUTPUT_FOLDER
//
// Screenshots go to OUTPUT_FOLDER; the figures (first frame, frame rate, download size) are
// printed. Ends with the line "N passed, N failed".
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import {
  CHROMIUM_ARGS, Finger, PHONE, boardTop, check, findChromium, loadGame, sleep, startServer, stopServer,
  summary, waitFor, runBrowserTest,
} from './harness.mjs';

const [site, output] = process.argv.slice(2).map((p) => resolve(p));
mkdirSync(output, { recursive: true });

function noticeText(s) {
  return Object.values(s.ui).map((entry) => entry.text || '').join('\n');
}

async function newPhonePage(context) {
  const page = context.pages()[0] || (await context.newPage());
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  const cdp = await context.newCDPSession(page);
  return { page, finger: new Finger(page, cdp), cdp };
}

async function playToGameOver(page, finger) {
  await finger.tapWidget('Play');
  const playing = await waitFor(page, (s) => s.timeScale > 0, 10000, 'the run to start');
  check('Play starts the run', playing.timeScale > 0 && !playing.ui.MainMenu.active);

  // Each gesture is tried up to six times: a ball in mid-air, just knocked back or pressed
  // against a block may not answer one.
  async function gesture(dx, dy, moved) {
    for (let attempt = 0; attempt < 6; attempt += 1) {
      const before = await summary(page);
      await finger.swipe(195, 600, dx, dy);
      if (await waitFor(page, (s) => moved(before, s), 3000, 'the ball to answer').catch(() => null)) return true;
    }
    return false;
  }
  check('a swipe left moves the ball left', await gesture(-120, 0, (a, b) => b.ball.x < a.ball.x - 0.3));
  check('a swipe right moves the ball right', await gesture(120, 0, (a, b) => b.ball.x > a.ball.x + 0.3));
  check('a swipe up jumps', await gesture(0, -150, (a, b) => b.ball.y > a.ball.y + 0.5));

  const scored = await waitFor(page, (s) => s.score > 0, 60000, 'a point').catch(() => null);
  check('the score grows while playing', scored !== null);
  await page.screenshot({ path: join(output, 'play.png'), scale: 'css' });

  const from = await page.evaluate(() => [performance.now(), window.rollway.summary().frames]);
  await sleep(3000);
  const to = await page.evaluate(() => [performance.now(), window.rollway.summary().frames]);
  const fps = ((to[1] - from[1]) * 1000) / (to[0] - from[0]);
  console.log(`figure: frame rate while playing ${fps.toFixed(1)} fps`);

  const started = Date.now();
  const over = await waitFor(page, (s) => s.isGameOver, 300000, 'the game to end').catch(() => null);
  check('the run ends in a game over', over !== null);
  console.log(`note: the game was over after ${Math.round((Date.now() - started) / 1000)} s more`);
  return over;
}

async function main() {
  const chromiumPath = findChromium();
  const wasm = readFileSync(join(site, 'rollway.wasm'));
  const js = readFileSync(join(site, 'rollway.js'));
  const raw = wasm.length + js.length;
  const gzipped = gzipSync(wasm, { level: 9 }).length + gzipSync(js, { level: 9 }).length;
  console.log(`figure: download rollway.wasm + rollway.js ${(raw / 1048576).toFixed(2)} MB raw, ` +
    `${(gzipped / 1048576).toFixed(2)} MB gzipped`);

  let { server, url } = await startServer(site);
  const port = new URL(url).port;
  const profile = mkdtempSync(join(tmpdir(), 'rollway-e2e-'));
  const launch = () => chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, args: CHROMIUM_ARGS, acceptDownloads: true,
    permissions: ['clipboard-read', 'clipboard-write'], ...PHONE,
  });
  let context = await launch();
  try {
    const { page, finger, cdp } = await newPhonePage(context);
    await page.addInitScript(() => {
      window.mouseEvents = 0;
      for (const type of ['mousedown', 'mouseup', 'click']) {
        window.addEventListener(type, () => { window.mouseEvents += 1; }, true);
      }
    });
    const firstFrameMs = await loadGame(page, url);
    check('the page draws its first frame', firstFrameMs !== null);
    console.log(`figure: navigation to first frame ${Math.round(firstFrameMs)} ms`);

    const layout = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      return { w: canvas.width, h: canvas.height, touchAction: getComputedStyle(canvas).touchAction,
        scrollable: document.scrollingElement.scrollHeight > innerHeight, status: getComputedStyle(document.getElementById('status')).display };
    });
    check('the canvas fills the phone at its pixel ratio', layout.w === 390 * 3 && layout.h === 844 * 3, JSON.stringify(layout));
    check('the page neither scrolls nor pans', layout.touchAction === 'none' && !layout.scrollable, JSON.stringify(layout));
    check('the loading indicator is gone', layout.status === 'none');

    const menu = await waitFor(page, (s) => s.frames > 10, 10000, 'the menu');
    check('a fresh page shows the menu with time stopped', menu.timeScale === 0 && menu.ui.MainMenu.active);
    check('the hook gives the headless summary', typeof menu.score === 'number' && menu.prefs.volume === 1 && !!menu.ui.Play);
    await page.screenshot({ path: join(output, 'menu.png'), scale: 'css' });
    await page.evaluate(() => navigator.serviceWorker.ready);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    check('the page can be added to a home screen', installabilityErrors.length === 0, JSON.stringify(installabilityErrors));

    const over = await playToGameOver(page, finger);
    // Whether headless chromium holds sound back before the first touch varies from run to run,
    // so only the sound after it is checked.
    const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    check('sound plays after the first touch', audio === 'running', audio);
    check('touches make no mouse events', (await page.evaluate(() => window.mouseEvents)) === 0);
    await sleep(500);
    await page.screenshot({ path: join(output, 'game-over.png'), scale: 'css' });
    const best = over ? await summary(page) : null;
    if (best) {
      check('the game over offers "Save Me" online', best.ui.Label && best.ui.Label.text === 'Save Me', best.ui.Label && best.ui.Label.text);
      check('the best score and stars are saved', best.prefs.score === best.maxScore && best.prefs.stars === best.stars,
        JSON.stringify(best.prefs));

      await context.setOffline(true);
      const offline = await waitFor(page, (s) => s.ui.Label.text === 'Check internet connection!', 5000, 'the offline label').catch(() => null);
      check('without a network the game over asks for one', offline !== null && offline.ui.Play.interactable === false);
      await context.setOffline(false);
      await waitFor(page, (s) => s.ui.Label.text === 'Save Me', 5000, 'the network back').catch(() => null);

      const download = page.waitForEvent('download', { timeout: 10000 }).catch(() => null);
      await finger.tapWidget('Share');
      const file = await download;
      check('sharing downloads the screenshot', file !== null && file.suggestedFilename().endsWith('.png'));
      const copied = await page.evaluate(() => navigator.clipboard.readText()).catch(() => '');
      check('sharing copies the text with the score', copied.includes(String(Math.max(best.score, best.maxScore))), copied);
      const told = await waitFor(page, (s) => noticeText(s).includes('Screenshot downloaded, text copied'), 5000, 'the notice').catch(() => null);
      check('sharing tells the player in a toast', told !== null);

      // Save Me, then hide the page: the run pauses as it does when the window loses focus.
      await finger.tapWidget('Play');
      await waitFor(page, (s) => s.timeScale > 0, 5000, 'the run to go on');
      // Headless chromium keeps every page visible, so the test says the page is hidden the way
      // the browser does, and lets the page's own handler react.
      await page.evaluate(() => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
        document.dispatchEvent(new Event('visibilitychange'));
      });
      const paused = await summary(page);
      check('hiding the page pauses the run at once', paused.timeScale === 0 && paused.ui.MainMenu.active);

      await page.reload();
      await page.waitForFunction(() => window.rollway.firstFrameMs !== null, null, { timeout: 60000 });
      const reloaded = await waitFor(page, (s) => s.frames > 5, 10000, 'the reloaded game');
      check('a reload keeps the best score and stars', reloaded.maxScore === best.maxScore && reloaded.stars >= best.stars,
        `${reloaded.maxScore}/${reloaded.stars} vs ${best.maxScore}/${best.stars}`);
      const reported = String(Math.max(paused.score, paused.maxScore));
      check('a reload keeps the leaderboard\'s rows', await boardTop(page, finger) === reported, reported);

      // Kill the tab in the middle of play: what the last save wrote is there on the next visit.
      await finger.tapWidget('Play');
      const midRun = await waitFor(page, (s) => s.timeScale > 0 && s.frames > 60, 10000, 'play');
      const savedBeforeKill = (await summary(page)).prefs;
      const crashed = page.waitForEvent('crash', { timeout: 10000 });
      cdp.send('Page.crash').catch(() => {});
      await crashed;
      const afterKill = await context.newPage();
      await loadGame(afterKill, url);
      const revived = await waitFor(afterKill, (s) => s.frames > 5, 10000, 'the game after the kill');
      check('a killed tab keeps every saved value', midRun !== null &&
        revived.prefs.score === savedBeforeKill.score && revived.prefs.stars >= savedBeforeKill.stars,
        `${JSON.stringify(revived.prefs)} vs ${JSON.stringify(savedBeforeKill)}`);
      check('a killed tab keeps the leaderboard\'s rows',
        await boardTop(afterKill, new Finger(afterKill, await context.newCDPSession(afterKill))) === reported);

      // Wait for the offline cache, then stop the server: the page must load from the cache.
      await afterKill.evaluate(() => navigator.serviceWorker.ready);
      await stopServer(server);
      server = null;
      await afterKill.reload();
      const offlineFirstFrame = await afterKill.waitForFunction(() => window.rollway.firstFrameMs !== null, null, { timeout: 60000 })
        .then(() => true).catch(() => false);
      check('the page loads and plays with no server', offlineFirstFrame);

      await context.close();
      context = null;
      ({ server } = await startServer(site, port));
      context = await launch();
      const again = (await newPhonePage(context)).page;
      await loadGame(again, url);
      const restarted = await waitFor(again, (s) => s.frames > 5, 10000, 'the game after a browser restart');
      check('a browser restart keeps the best score and stars', restarted.maxScore === best.maxScore && restarted.stars >= best.stars);
    }
  } finally {
    if (context) await context.close();
  }

  const browser = await chromium.launch({ executablePath: chromiumPath, args: CHROMIUM_ARGS });
  try {
    // Storage that refuses every write: one clear notice, and the game plays on.
    const full = await browser.newContext(PHONE);
    await full.addInitScript(() => {
      Storage.prototype.setItem = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
    });
    const { page, finger } = await newPhonePage(full);
    await loadGame(page, url);
    const warned = await waitFor(page, (s) => noticeText(s).includes('Progress cannot be saved'), 10000, 'the storage notice').catch(() => null);
    check('full storage is told once and play goes on', warned !== null);
    await finger.tapWidget('Play');
    const plays = await waitFor(page, (s) => s.timeScale > 0 && s.ball.z > 2, 10000, 'play without storage').catch(() => null);
    check('the game plays without storage', plays !== null);
    await full.close();

    // A desktop browser: the mouse is a finger and the keys act as in the window.
    const desktop = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const deskPage = await desktop.newPage();
    await loadGame(deskPage, url);
    const deskMenu = await waitFor(deskPage, (s) => s.frames > 5, 10000, 'the desktop menu');
    const play = deskMenu.ui.Play.rect;
    await deskPage.mouse.click((play.x + play.w / 2) / (deskMenu.screen.w / 1280),
      (play.y + play.h / 2) / (deskMenu.screen.h / 720), { delay: 150 });
    const clicked = await waitFor(deskPage, (s) => s.timeScale > 0, 5000, 'a click on Play').catch(() => null);
    check('a desktop click on Play starts the run', clicked !== null);
    await deskPage.keyboard.press('Escape');
    const escaped = await waitFor(deskPage, (s) => s.timeScale === 0 && s.ui.MainMenu.active, 5000, 'Esc to pause').catch(() => null);
    check('Esc pauses the run in a desktop browser', escaped !== null);
    await desktop.close();

    const noGl = await browser.newContext(PHONE);
    await noGl.addInitScript(() => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function getContext(type, ...rest) {
        return type === 'webgl2' ? null : original.call(this, type, ...rest);
      };
    });
    const glPage = await noGl.newPage();
    await glPage.goto(url);
    const message = await glPage.textContent('#status-text');
    check('a browser without WebGL 2 gets a clear message', message.includes('WebGL 2'), message);
    await glPage.screenshot({ path: join(output, 'no-webgl2.png'), scale: 'css' });
  } finally {
    await browser.close();
    if (server) await stopServer(server);
    rmSync(profile, { recursive: true, force: true });
  }
}

await runBrowserTest('the browser test', 15, main);
