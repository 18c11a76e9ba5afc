// Runs the browser benchmarks (the *Bench.js programs in a folder) in Debian's chromium and prints
// what they print: node run.mjs FOLDER [SITE [BEFORE_SITE]]. The page is cross-origin isolated,
// which gives it the browser's fine-grained clock. Given the built page (SITE), it also plays it
// on a phone (390x844 at scale 3, SwiftShader) and prints the frame rate of play, with another
// build of the page (BEFORE_SITE) played in turn for the same figure beside it.
import { execFileSync } from 'node:child_process';
import { readdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import {
  CHROMIUM_ARGS, Finger, PHONE, loadGame, sleep, startServer, stopServer, waitFor,
} from './harness.mjs';

const [folder, site, beforeSite] = process.argv.slice(2).map((p) => resolve(p));
const origin = 'http://127.0.0.1:1';
const chromiumPath = process.env.ROLLWAY_CHROMIUM ||
  execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
const isolated = { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' };

const browser = await chromium.launch({ executablePath: chromiumPath,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'] });
let status = 0;
try {
  for (const program of readdirSync(folder).filter((name) => name.endsWith('Bench.js'))) {
    const page = await browser.newPage();
    await page.route(`${origin}/**`, (route) => {
      const name = new URL(route.request().url()).pathname.slice(1);
      if (name === 'index.html') {
        return route.fulfill({ headers: isolated, contentType: 'text/html',
          body: `<script>var Module = { print: (t) => console.log(t), printErr: (t) => console.log(t),
            onExit: (code) => { window.benchDone = code; } };</script><script src="${program}"></script>` });
      }
      return route.fulfill({ headers: isolated, path: join(folder, name),
        contentType: name.endsWith('.wasm') ? 'application/wasm' : 'text/javascript' });
    });
    page.on('console', (message) => console.log(message.text()));
    await page.goto(`${origin}/index.html`);
    const done = await page.waitForFunction(() => window.crossOriginIsolated && window.benchDone !== undefined,
      null, { timeout: 300000 }).then(() => true).catch(() => false);
    if (!done) status = 1;
    await page.close();
  }
} finally {
  await browser.close();
}

// Frames per second of play after the page has settled, and the world's resolution scale then.
async function pageFps(path) {
  const { server, url } = await startServer(path);
  const phone = await chromium.launch({ executablePath: chromiumPath, args: CHROMIUM_ARGS });
  try {
    const context = await phone.newContext(PHONE);
    const page = await context.newPage();
    const finger = new Finger(page, await context.newCDPSession(page));
    await loadGame(page, url);
    await waitFor(page, (s) => s.frames > 5, 20000, 'the menu');
    await finger.tapWidget('Play');
    await waitFor(page, (s) => s.timeScale > 0, 10000, 'the run to start');
    await sleep(6000);  // long enough for the scale to settle
    const from = await page.evaluate(() => [performance.now(), window.rollway.summary().frames]);
    await sleep(5000);
    const to = await page.evaluate(() => [performance.now(), window.rollway.summary().frames]);
    const scale = await page.evaluate(() => (window.rollway.worldScale ? window.rollway.worldScale() : 1));
    return { fps: ((to[1] - from[1]) * 1000) / (to[0] - from[0]), scale };
  } finally {
    await phone.close();
    await stopServer(server);
  }
}

if (site) {
  const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const after = [];
  const before = [];
  let scale = 1;
  for (let round = 0; round < 3; round += 1) {
    if (beforeSite) before.push((await pageFps(beforeSite)).fps);
    const played = await pageFps(site);
    after.push(played.fps);
    scale = played.scale;
  }
  const line = [`page_fps=${median(after).toFixed(1)}`, `world_scale=${scale}`];
  if (beforeSite) line.push(`page_fps_before=${median(before).toFixed(1)}`);
  console.log(line.join(' '));
}
process.exit(status);
