// Keeps the page's files so that the game loads and plays without a network. The build stamps
// the cache's name with a digest of the files, so a new build replaces the old copy.
'use strict';

const CACHE = 'rollway-@ROLLWAY_BUILD@';
const FILES = ['./', 'index.html', 'page.css', 'page.js', 'rollway.js', 'rollway.wasm',
  'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((cached) => cached || fetch(event.request)));
});
