#pragma once
// HTTP GET of a text or of a picture, for the cross-promotion feed.
// Offers: WebRequest::GetText / GetTexture start the request at once on a worker thread and hand
// back a PendingOperation that a routine awaits with WaitUntilDone, so the frame loop never
// waits. Once done, error() is empty on success; otherwise it says why as text: a network
// failure, an HTTP error status, a body over the size cap, an address that is not http or https,
// too many redirects, a timeout, or a picture that does not decode (PNG or JPEG, texture.h).
// Relies on: libcurl (TLS peers and host names verified), Texture::Decode.
// Limits: GET only, http and https only (redirects too), no cookies, no retries. The results are
// read on the main thread; the picture is decoded there when it is first read. Releasing a
// request that is still running cancels it and waits for its thread, which curl lets go within
// a fraction of a second (a name lookup in progress is left to finish on its own).
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "platform/routine.h"
#include "platform/texture.h"

namespace platform {

struct WebLimits {
  // A phone on a poor network still connects within this; longer waits mean no connection.
  std::chrono::milliseconds connectTimeout{8000};
  // The whole transfer, redirects included; the feed and its picture are small.
  std::chrono::milliseconds totalTimeout{20000};
  // Far above a feed line or a promotion picture, far below what would hurt a phone's memory.
  std::size_t maxBodyBytes = 4u << 20;
  // A published spreadsheet answers through one or two redirects.
  long maxRedirects = 5;
};

class WebRequest : public PendingOperation {
 public:
  static std::unique_ptr<WebRequest> GetText(const std::string& url, const WebLimits& limits = {});
  static std::unique_ptr<WebRequest> GetTexture(const std::string& url, const WebLimits& limits = {});
  ~WebRequest() override;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  bool IsDone() const override;
  // The results, once done (before that: empty).
  const std::string& error();
  const std::string& text();
  std::shared_ptr<Texture> texture();
  long httpStatus();

  struct Transfer;  // what the worker thread fills in

 private:
  enum class Kind { Text, Picture };
  WebRequest(Kind kind, const std::string& url, const WebLimits& limits);
  // Takes over the worker's results on the main thread, once; decodes a picture.
  void Collect();

  Kind kind_;
  std::shared_ptr<Transfer> transfer_;
  std::thread worker_;
  bool collected_ = false;
  std::string error_;
  std::string text_;
  std::shared_ptr<Texture> texture_;
  long httpStatus_ = 0;
};

}  // namespace platform
