// Loads the game onto the canvas, shows progress until its first frame, and gives it what the
// browser offers: the offline cache, sharing, the safe area, and the test hook window.rollway.
'use strict';

// The game's size before any compression the server applies, stamped in by the build: the
// browser counts the bytes it hands over unpacked.
const WASM_BYTES = @ROLLWAY_WASM_BYTES@;

const statusBox = document.getElementById('status');
const statusText = document.getElementById('status-text');
const statusFill = document.getElementById('status-fill');

function showProblem(message) {
  statusBox.classList.remove('hidden');
  statusBox.classList.add('failed');
  statusText.textContent = message;
}

function showProgress(loaded) {
  const share = Math.min(1, loaded / WASM_BYTES);
  statusFill.style.width = `${Math.round(share * 100)}%`;
  statusText.textContent = `Loading… ${(loaded / 1048576).toFixed(1)} MB`;
}

// The wasm file is fetched here, not by the game's loader, to count its bytes as they arrive.
async function fetchWithProgress(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  if (!response.body) return new Uint8Array(await response.arrayBuffer());
  const reader = response.body.getReader();
  const chunks = [];
  let loaded = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    loaded += value.length;
    showProgress(loaded);
  }
  const bytes = new Uint8Array(loaded);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

function hasWebGL2() {
  try {
    return !!document.createElement('canvas').getContext('webgl2');
  } catch (error) {
    return false;
  }
}

// What a notch or rounded corners hide, in CSS pixels, for the game to lay its buttons out clear.
const safeAreaProbe = document.getElementById('safe-area');
function tellSafeArea() {
  if (!window.Module || !Module._rollway_safe_area) return;
  const style = getComputedStyle(safeAreaProbe);
  const inset = (value) => parseFloat(value) || 0;
  Module._rollway_safe_area(inset(style.paddingTop), inset(style.paddingRight),
    inset(style.paddingBottom), inset(style.paddingLeft));
}
window.addEventListener('resize', tellSafeArea);
window.addEventListener('orientationchange', tellSafeArea);

const rollway = {
  firstFrameMs: null,
  failure: null,
  contextLost: false,
  // The share of the screen's resolution the world is drawn at (the UI is always drawn at all).
  worldScale() {
    return (window.Module && Module.worldScale) || 1;
  },
  summary() {
    if (!window.Module || !Module._rollway_summary) return null;
    return JSON.parse(Module.UTF8ToString(Module._rollway_summary()));
  },
};
window.rollway = rollway;

// The online leaderboard's address: ?server= in the page's address, else config.json beside the
// page ({"server": URL}); none plays with the board on this device.
async function onlineServer() {
  const usable = (text) => {
    try {
      const url = new URL(text);
      return url.protocol === 'http:' || url.protocol === 'https:' ? url.href.replace(/\/$/, '') : '';
    } catch (error) {
      return '';
    }
  };
  const asked = new URLSearchParams(window.location.search).get('server');
  if (asked !== null) return usable(asked);
  try {
    const answer = await fetch('config.json', { cache: 'no-store' });
    if (!answer.ok) return '';
    const config = await answer.json();
    return typeof config.server === 'string' ? usable(config.server) : '';
  } catch (error) {
    return '';
  }
}

function startGame(server) {
  window.Module = {
    rollwayServer: server,
    canvas: document.getElementById('canvas'),
    instantiateWasm(imports, done) {
      fetchWithProgress('rollway.wasm')
        .then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((result) => done(result.instance, result.module))
        .catch((error) => showProblem(`The game could not be loaded (${error.message}).`));
      return {};
    },
    onFirstFrame() {
      rollway.firstFrameMs = performance.now();
      statusBox.classList.add('hidden');
      tellSafeArea();
    },
    // The browser took the GPU away for a while: the run is paused until it gives it back.
    onContextLost(lost) {
      rollway.contextLost = lost;
      statusBox.classList.toggle('hidden', !lost);
      statusBox.classList.toggle('lost', lost);
      if (lost) statusText.textContent = 'The picture was lost. The game is paused and comes back by itself.';
    },
    onFailure(message) {
      rollway.failure = message;
      showProblem(`The game cannot start here: ${message}.`);
    },
    postRun: [tellSafeArea],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
  const script = document.createElement('script');
  script.src = 'rollway.js';
  script.onerror = () => showProblem('The game could not be loaded. Check the connection and reload.');
  document.body.appendChild(script);
}

if (!hasWebGL2()) {
  showProblem('This browser cannot show the game: it needs WebGL 2, which is missing or switched off. ' +
    'Try an up-to-date browser, or turn on hardware acceleration.');
} else {
  onlineServer().then(startGame);
}

if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('sw.js').catch(() => {});
}
