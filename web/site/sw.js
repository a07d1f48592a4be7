// Plenoro's service worker: keeps the page, its manifest and its icons in a cache of this
// version, so that the page opens without a network once it has been visited. Cache first: the
// page is one file that holds everything it runs, and a new version of the site comes with a new
// copy of this file (its cache name changes with the site's contents), which the browser installs
// on the next visit while online; the old cache is deleted when it takes over.
const CACHE = 'plenoro-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past the browser's HTTP cache: the files of exactly this version.
    await cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('plenoro-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page's address carries the chart's request in its query: the page is the same file.
    let answer = await cache.match(request, { ignoreSearch: true });
    if (!answer && request.mode === 'navigate' && new URL(request.url).pathname.endsWith('/')) {
      answer = await cache.match('index.html');
    }
    return answer || fetch(request);
  })());
});
