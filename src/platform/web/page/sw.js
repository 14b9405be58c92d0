// Findlet's service worker: the app and its data are kept in the cache when the page first
// loads, a market's levels once they are played, so the game starts and plays offline. The
// online backend lives elsewhere and is never cached.
'use strict';
const VERSION = '@VERSION@';
const APP_FILES = @APP_FILES@;
const CACHE = 'findlet-' + VERSION;

self.addEventListener('install', (event) => {
  // settings.json is optional: a site without one plays offline on the built-in settings.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(APP_FILES).then(() => cache.add('settings.json').catch(() => {})))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('findlet-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page names the level package it played before this worker controlled it (the first
// visit), so that the next start offline finds it.
self.addEventListener('message', (event) => {
  const files = (event.data && event.data.keep) || [];
  const levels = files.filter((f) => /^levels-[a-z]+\.(js|data)$/.test(f));
  event.waitUntil(caches.open(CACHE).then((cache) =>
    Promise.all(levels.map((f) => cache.match(f).then((hit) => hit || cache.add(f))))));
});

// Cache first for our own files (they change only with a new version, which has a new cache);
// what is fetched for the first time, a market's levels, is kept for the next visit.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const page = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(page ? 'index.html' : request, { ignoreSearch: page }).then((hit) => hit ||
      fetch(request).then((response) => {
        if (response.ok && !page && url.pathname.match(/\/levels-[a-z]+\.(js|data)$/))
          cache.put(request, response.clone());
        return response;
      }))));
});
