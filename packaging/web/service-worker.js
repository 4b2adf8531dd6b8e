// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the page's files so it opens and runs without the network. The build writes its version
// and a hash of the files below, so any changed file changes this worker's bytes: the browser
// then installs it on the next visit, and the visit after that runs the new files.
"use strict";
const build = "@TAILSUM_VERSION@-@TAILSUM_FILES_HASH@";
const files = [@TAILSUM_CACHED_FILES@];
// One cache per folder the page is served from, so two copies on one host keep theirs.
const prefix = "tailsum " + self.registration.scope + " ";
const cacheName = prefix + build;

self.addEventListener("install", (event) => {
    event.waitUntil((async () => {
        const cache = await caches.open(cacheName);
        // Each checked with the server (a copy the page has just loaded comes back as "not
        // modified", not again): the files must be the ones this build hashed, not older ones a
        // host's long cache headers kept.
        await cache.addAll(["./", ...files].map((file) => new Request(file, { cache: "no-cache" })));
        await self.skipWaiting();
    })());
});

self.addEventListener("activate", (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys()) {
            if (name.startsWith(prefix) && name !== cacheName) await caches.delete(name);
        }
        await self.clients.claim();
    })());
});

self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || !request.url.startsWith(self.registration.scope)) return;
    event.respondWith((async () => {
        const cache = await caches.open(cacheName);
        // The page under any query (a link's tracking, a bookmark) is the one kept.
        const kept = await cache.match(request, { ignoreSearch: request.mode === "navigate" });
        return kept || fetch(request);
    })());
});
