#pragma once
// What a web request's transport fills in, and how the transport is started; WebRequest reads it.
// Offers: StartTransfer, which begins the request for `transfer.url` and returns the worker thread doing
// it (curl on the desktop), or no thread when the transport calls back on the main thread itself
// (the browser's fetch). Either way `done` turns true once, after everything else is written,
// and a picture is decoded (DecodePicture) before that.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/outside/net.h"
#include "platform/rendering/picture_decoder.h"

namespace platform {

struct WebRequest::Transfer {
  std::string url;
  WebLimits limits;
  // GET without a body unless a call says otherwise (WebRequest::Send).
  std::string method = "GET";
  std::string requestBody;
  std::vector<std::string> headers;
  bool keepsErrorBody = false;
  std::atomic<bool> done{false};
  std::atomic<bool> cancelled{false};
  // Written by the transport only, read by the main thread only after `done`.
  std::string body;
  std::string error;
  long status = 0;
  bool overCap = false;
  bool wantsPicture = false;
  DecodedPicture picture;
};

std::thread StartTransfer(const std::shared_ptr<WebRequest::Transfer>& transfer);

// The error text of a body over the cap, the same from every transport.
std::string TooLarge(const WebLimits& limits);
// Turns the body of a picture request into pixels, or sets the error that says why not.
void DecodePicture(WebRequest::Transfer& transfer);

}  // namespace platform

namespace platform {
// The error text of an HTTP error answer whose body is kept, the same from every transport.
std::string HttpErrorText(long status);
}  // namespace platform
