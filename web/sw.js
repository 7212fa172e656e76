// The game's service worker: it keeps every file of one build in a cache named after that build, so the
// game opens at once and without a network. Each file is asked for from the cache first; a new build
// (a new sw.js, which the browser looks for at each visit) fills a cache of its own, takes over, and
// deletes the old one, so a page is always one build's files and never a mix.
const VERSION = "@VERSION@";
const FILES = "@FILES@";
const CACHE = `octotap-${VERSION}`;

self.addEventListener('install', (event) => {
  // Asked for again, not taken from the browser's own cache: the page and the icons keep their names.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('octotap-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  // The page is one page whatever its address says after '?' (a link's ?args=).
  const scope = new URL(self.registration.scope).pathname;
  const page = url.pathname === scope || url.pathname === `${scope}index.html`;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(page ? './' : request, { ignoreSearch: page }))
    .then((hit) => hit ?? fetch(request)));
});
