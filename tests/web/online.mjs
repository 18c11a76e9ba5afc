// The page with ?server= on a real redis-server and rollway-server: it signs in, its report
// reaches the server and the board shows it; with the server gone the board says so, and the
// report made meanwhile arrives once the page is back online.
//
//   node online.mjs SITE_FOLDER OUTPUT_FOLDER [SERVER_PROGRAM]
//
// SERVER_PROGRAM defaults to the release build's rollway-server. Ends with "N passed, N failed".
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import {
  Finger, PHONE, check, loadGame, sleep, waitFor, runBrowserTest, withServedPage,
} from './harness.mjs';

const [site, output, serverProgram] = process.argv.slice(2).map((p) => resolve(p));
mkdirSync(output, { recursive: true });

function freePort() {
  return new Promise((done) => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => done(port));
    });
  });
}

async function waitForPort(port) {
  for (let i = 0; i < 100; i += 1) {
    if (await fetch(`http://127.0.0.1:${port}/healthz`).then(() => true).catch(() => false)) return;
    await sleep(100);
  }
  throw new Error(`nothing answers on port ${port}`);
}

// A real redis-server and rollway-server on free loopback ports, the page's origin allowed.
async function startOnlineService(program, origin) {
  const folder = mkdtempSync(join(tmpdir(), 'rollway-e2e-service-'));
  const redisPort = await freePort();
  const port = await freePort();
  const redis = spawn('redis-server', ['--port', String(redisPort), '--bind', '127.0.0.1', '--dir', folder,
    '--save', '', '--appendonly', 'no'], { stdio: 'ignore' });
  await sleep(300);
  const service = {
    url: `http://127.0.0.1:${port}`,
    server: null,
    async start() {
      this.server = spawn(program, ['--listen', `127.0.0.1:${port}`, '--redis', `redis://127.0.0.1:${redisPort}`,
        '--cors-origin', origin, '--account-rate', '1000'], { stdio: 'inherit' });
      await waitForPort(port);
    },
    async stop() {
      if (this.server) await new Promise((done) => { this.server.once('exit', done); this.server.kill(); });
      this.server = null;
    },
    async board() {
      const answer = await fetch(`${this.url}/v1/boards/rollway_best_scores?span=all&limit=10`);
      return (await answer.json()).entries;
    },
    async close() {
      await this.stop();
      redis.kill();
      rmSync(folder, { recursive: true, force: true });
    },
  };
  await service.start();
  return service;
}

async function onlineBoard(browser, url, program) {
  const service = await startOnlineService(program, new URL(url).origin);
  const context = await browser.newContext(PHONE);
  try {
    const page = await context.newPage();
    page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
    const finger = new Finger(page, await context.newCDPSession(page));
    await loadGame(page, `${url}?server=${encodeURIComponent(service.url)}`);
    const signedIn = await waitFor(page, (s) => s.online && s.online.playerId, 10000, 'the sign-in').catch(() => null);
    check('the page with ?server= signs in online', signedIn !== null && signedIn.online.server === service.url);

    const pauseAfterPlay = async (above) => {
      await finger.tapWidget('Play');
      await waitFor(page, (s) => s.timeScale > 0 && s.score > above, 60000, 'a point more');
      await finger.tapWidget('Pause');
      const paused = await waitFor(page, (s) => s.timeScale === 0, 5000, 'the pause');
      return Math.max(paused.score, paused.maxScore);
    };
    const first = await pauseAfterPlay(0);
    const sent = await waitFor(page, (s) => s.online.outbox === 0, 10000, 'the report').catch(() => null);
    const entries = await service.board();
    check('a pause reports the best to the server', sent !== null && entries.length === 1 && entries[0].score === first,
      JSON.stringify(entries));
    await finger.tapWidget('Leaderboard');
    const shown = await waitFor(page, (s) => s.online.entries && s.online.entries.length === 1, 10000, 'the board')
      .catch(() => null);
    check('the board shows the score from the server', shown !== null && shown.online.entries[0].score === first &&
      shown.ui.LeaderboardName1.text === signedIn.online.name && shown.online.entries[0].mine);
    await page.screenshot({ path: join(output, 'online-board.png'), scale: 'css' });
    await finger.tapWidget('LeaderboardClose');

    await service.stop();
    const later = await pauseAfterPlay(first);
    const queued = await waitFor(page, (s) => s.online.outbox === 1, 10000, 'the report to wait').catch(() => null);
    check('a report the server did not take waits in the outbox', queued !== null);
    await context.setOffline(true);
    await finger.tapWidget('Leaderboard');
    const unreachable = await waitFor(page, (s) => s.ui.LeaderboardStatus.text === "Can't reach the leaderboard",
      10000, 'the offline board').catch(() => null);
    check('offline, the board says it cannot reach the server', unreachable !== null &&
      unreachable.ui.LeaderboardEmpty.text.endsWith(String(later)), unreachable && unreachable.ui.LeaderboardEmpty.text);
    await page.screenshot({ path: join(output, 'online-board-offline.png'), scale: 'css' });
    await finger.tapWidget('LeaderboardClose');

    await service.start();
    await context.setOffline(false);
    const delivered = await waitFor(page, (s) => s.online.outbox === 0, 20000, 'the outbox to empty').catch(() => null);
    const after = await service.board();
    check('the report arrives once the page is online again', delivered !== null && after.length === 1 &&
      after[0].score === later, JSON.stringify(after));
  } finally {
    await context.close();
    await service.close();
  }
}

async function main() {
  const program = serverProgram || resolve(import.meta.dirname, '../../build/release/src/server/rollway-server');
  if (!existsSync(program)) {
    check('rollway-server is built', false, `no ${program}: build the native release first`);
    return;
  }
  await withServedPage(site, (browser, url) => onlineBoard(browser, url, program));
}

await runBrowserTest('the online browser test', 10, main);
