// The offline copy of the site: its files are cached on the first visit and served from the cache
// after that, so the game starts without a network. The build writes its own version below, so a
// new build installs a new cache and the old one is deleted.
'use strict';
var VERSION = 'quorvane-@BUILD_VERSION@';
var FILES = [@SITE_FILES@];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(VERSION).then(function (cache) { return cache.addAll(FILES); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.indexOf('quorvane-') === 0 && name !== VERSION; })
      .map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== location.origin) return;
  // the page itself whatever its query; anything the site did not ship goes to the network
  var navigate = request.mode === 'navigate';
  event.respondWith(caches.open(VERSION).then(function (cache) {
    return cache.match(navigate ? 'index.html' : request, { ignoreSearch: navigate }).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
