#pragma once
// HTTP GET of a text or of a picture, for the cross-promotion feed, and a call with a JSON body
// and headers of its own, for the game services.
// Offers: WebRequest::GetText / GetTexture / Send start the request at once on a worker thread and hand
// back a PendingOperation that a routine awaits with WaitUntilDone, so the frame loop never
// waits. Once done, error() is empty on success; otherwise it says why as text: a network
// failure, an HTTP error status, a body over the size cap, an address of a scheme not allowed,
// too many redirects, a stalled or too slow transfer, or a picture that is refused (PNG or JPEG
// within the size cap, picture_decoder.h).
// Answers given in place of the network and held answers (web_answers.h) come first.
// Relies on: libcurl on a worker thread, opened at the first request (curl_library.h; without
// it every request fails with the reason), TLS peers and host names verified, or in a web build
// the browser's fetch calling back on the main thread; PictureDecoder, the caps of web_limits.h.
// Send keeps the body of an HTTP error answer (an API says there why it refused) and reports
// the status in error().
// Limits: no cookies, no retries. The picture is decoded on the worker thread, never
// on the frame loop (in a web build, when its last byte arrives); the results are read on the
// main thread. Releasing a request that is still
// running cancels it and waits for its thread, which curl lets go within a fraction of a second
// (a name lookup in progress is left to finish on its own).
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/objects/routine.h"
#include "platform/rendering/texture.h"
#include "platform/outside/web_limits.h"

namespace platform {

class WebRequest : public PendingOperation {
 public:
  static std::unique_ptr<WebRequest> GetText(const std::string& url, const WebLimits& limits = {});
  static std::unique_ptr<WebRequest> GetTexture(const std::string& url, const WebLimits& limits = {});
  // `method` GET, POST or PUT; `headers` whole lines ("Authorization: Bearer ..."); a body is sent
  // as JSON.
  static std::unique_ptr<WebRequest> Send(const std::string& method, const std::string& url, std::string body,
                                          std::vector<std::string> headers, const WebLimits& limits = {});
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
  WebRequest(Kind kind, const std::string& url, const WebLimits& limits,
             const std::function<void(Transfer&)>& describe = nullptr);
  // Takes over the worker's results on the main thread, once.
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
