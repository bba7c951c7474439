#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <string>

#include "platform/outside/net_transfer.h"

// The browser's fetch, calling back on the main thread: no worker thread, and the page's own
// rules on top of ours (cross-origin answers need the server's consent; the browser follows
// redirects itself, up to its own count, and has neither a connect nor a stall time-out, so the
// whole-request time-out covers those). A picture is decoded when its last byte has arrived.
namespace platform {
namespace {

// The fetch's user data: keeps the transfer alive until the browser is done with it.
struct FetchHold {
  std::shared_ptr<WebRequest::Transfer> transfer;
  double startedMs = 0;
  bool closing = false;  // inside our own emscripten_fetch_close, which calls the error handler
};

FetchHold& HoldOf(emscripten_fetch_t* fetch) { return *static_cast<FetchHold*>(fetch->userData); }

std::string FailureText(const emscripten_fetch_t* fetch, const FetchHold& hold) {
  const WebRequest::Transfer& transfer = *hold.transfer;
  if (transfer.overCap) return TooLarge(transfer.limits);
  if (transfer.cancelled) return "cancelled";
  if (fetch->status >= 400) return "The requested URL returned error: " + std::to_string(fetch->status);
  const double elapsedMs = emscripten_get_now() - hold.startedMs;
  if (elapsedMs >= static_cast<double>(transfer.limits.totalTimeout.count())) return "timed out";
  // The browser tells the page no more than this about a refused, unreachable or cross-origin address.
  return "network failure";
}

void Record(emscripten_fetch_t* fetch, bool succeeded) {
  FetchHold& hold = HoldOf(fetch);
  WebRequest::Transfer& transfer = *hold.transfer;
  transfer.status = fetch->status;
  if (succeeded && fetch->numBytes > transfer.limits.maxBodyBytes) transfer.overCap = true;
  if (succeeded && !transfer.overCap && !transfer.cancelled) {
    transfer.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    if (transfer.wantsPicture) DecodePicture(transfer);
  } else {
    transfer.error = FailureText(fetch, hold);
  }
  transfer.done.store(true, std::memory_order_release);
}

// This emscripten's close frees the fetch but leaves its request running, whose later events would
// then reach freed memory: a request closed before its end is aborted first (an aborted request
// raises no further events).
void Abort(emscripten_fetch_t* fetch) {
  EM_ASM({ const request = Fetch.xhrs[$0 - 1]; if (request) request.abort(); }, fetch->id);
}

void Close(emscripten_fetch_t* fetch) {
  FetchHold* hold = &HoldOf(fetch);
  hold->closing = true;
  emscripten_fetch_close(fetch);
  delete hold;
}

void OnSuccess(emscripten_fetch_t* fetch) {
  Record(fetch, true);
  Close(fetch);
}

void OnError(emscripten_fetch_t* fetch) {
  Record(fetch, false);
  if (!HoldOf(fetch).closing) Close(fetch);
}

// Stops a body that is over the cap (by its announced length or by what has arrived) as soon as
// it shows, and a request nobody waits for any more.
void OnProgress(emscripten_fetch_t* fetch) {
  WebRequest::Transfer& transfer = *HoldOf(fetch).transfer;
  const uint64_t cap = transfer.limits.maxBodyBytes;
  if (fetch->totalBytes > cap || fetch->dataOffset + fetch->numBytes > cap) transfer.overCap = true;
  if (!transfer.overCap && !transfer.cancelled) return;
  Abort(fetch);
  Close(fetch);
}

}  // namespace

std::thread StartTransfer(const std::shared_ptr<WebRequest::Transfer>& transfer) {
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(transfer->limits.totalTimeout.count());
  attr.onsuccess = OnSuccess;
  attr.onerror = OnError;
  attr.onprogress = OnProgress;
  attr.userData = new FetchHold{transfer, emscripten_get_now()};
  emscripten_fetch(&attr, transfer->url.c_str());
  return {};
}

}  // namespace platform
