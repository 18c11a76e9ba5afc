// Runs the browser benchmarks (the *Bench.js programs in a folder) in Debian's chromium and prints
// what they print: node run.mjs FOLDER. The page is cross-origin isolated, which gives it the
// browser's fine-grained clock.
import { execFileSync } from 'node:child_process';
import { readdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';

const folder = resolve(process.argv[2]);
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
process.exit(status);
