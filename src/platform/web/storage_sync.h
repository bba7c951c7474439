#pragma once
// The page's persistent storage: the data folder lives in memory and is copied to the browser's
// IndexedDB (the page script mounts it before the game starts; see web/pre.js).
// Offers: SyncStorageSoon, which copies every changed file there once the current turn of the
// page is over; calls made while a copy runs fold into one more copy after it.
// Limits: web builds only; main thread only.
namespace platform::web {

void SyncStorageSoon();

}  // namespace platform::web
