/*
 * Takes a web request from its address to results the main thread can read. The constructor
 * settles a disallowed address or a canned answer on the spot, and otherwise hands the shared
 * Transfer to StartTransfer. The getters go through Collect, which takes the results out once
 * IsDone says so. Until then the Transfer's results belong to the transport, and the done flag
 * marks the handover.
 */
#include "platform/outside/net.h"

#include <functional>
#include <variant>

#include "platform/outside/net_transfer.h"
#include "platform/outside/web_answers.h"

namespace platform {

std::string TooLarge(const WebLimits& limits) {
  return "response larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
}

void DecodePicture(WebRequest::Transfer& transfer) {
  auto decoded = PictureDecoder::Decode(transfer.body, transfer.limits.picture);
  std::string().swap(transfer.body);  // the bytes are not needed any more; the pixels are
  if (auto* problem = std::get_if<std::string>(&decoded)) {
    transfer.error = "picture does not decode: " + *problem;
  } else {
    transfer.picture = std::move(std::get<DecodedPicture>(decoded));
  }
}

std::string HttpErrorText(long status) { return "the server answered HTTP " + std::to_string(status); }

std::unique_ptr<WebRequest> WebRequest::Send(const std::string& method, const std::string& url, std::string body,
                                             std::vector<std::string> headers, const WebLimits& limits) {
  // The constructor calls this lambda before it returns, and before a transport starts, so
  // capturing the parameters by reference and moving out of them is sound.
  return std::unique_ptr<WebRequest>(new WebRequest(Kind::Text, url, limits, [&](Transfer& transfer) {
    transfer.method = method;
    transfer.requestBody = std::move(body);
    transfer.headers = std::move(headers);
    transfer.keepsErrorBody = true;
  }));
}

std::unique_ptr<WebRequest> WebRequest::GetText(const std::string& url, const WebLimits& limits) {
  return std::unique_ptr<WebRequest>(new WebRequest(Kind::Text, url, limits));
}

std::unique_ptr<WebRequest> WebRequest::GetTexture(const std::string& url, const WebLimits& limits) {
  return std::unique_ptr<WebRequest>(new WebRequest(Kind::Picture, url, limits));
}

WebRequest::WebRequest(Kind kind, const std::string& url, const WebLimits& limits,
                       const std::function<void(Transfer&)>& describe)
    : kind_(kind), transfer_(std::make_shared<Transfer>()) {
  if (describe) describe(*transfer_);
  transfer_->url = url;
  transfer_->limits = limits;
  transfer_->wantsPicture = kind == Kind::Picture;
  // Refused here as well as by the transport, so nothing starts for an address we never fetch.
  if (!limits.Allows(url)) {
    transfer_->error = "only " + limits.SchemeList(" and ") + " addresses are fetched";
    transfer_->done = true;
    return;
  }
  if (const CannedAnswer* canned = WebAnswers::Find(url)) {
    transfer_->status = canned->status;
    transfer_->error = WebAnswers::ErrorOf(*canned);
    // An error status leaves the body empty. With a cap of 10, a 12-byte body is cut to 10 here
    // and the next line then reports it as too large.
    if (transfer_->error.empty()) transfer_->body = canned->body.substr(0, limits.maxBodyBytes);
    if (canned->body.size() > limits.maxBodyBytes) transfer_->error = TooLarge(limits);
    // Here, not on a worker: a canned picture is a test's own small file.
    if (transfer_->wantsPicture && transfer_->error.empty()) DecodePicture(*transfer_);
    transfer_->done = true;
    return;
  }
  worker_ = StartTransfer(transfer_);
}

WebRequest::~WebRequest() {
  // Set before the join: the transport polls this flag to stop early, and without it the join
  // would last as long as the transfer.
  transfer_->cancelled = true;
  if (worker_.joinable()) worker_.join();
}

bool WebRequest::IsDone() const {
  // Asked first, so a request that has already finished still reports not done while its address
  // is held.
  if (WebAnswers::IsHeld(transfer_->url)) return false;
  // Pairs with the release store at the end of the transfer, which makes the plain fields written
  // before it visible here.
  return transfer_->done.load(std::memory_order_acquire);
}

void WebRequest::Collect() {
  // A getter called too early leaves collected_ false, so a later call tries again.
  if (collected_ || !IsDone()) return;
  collected_ = true;
  if (worker_.joinable()) worker_.join();
  error_ = transfer_->error;
  httpStatus_ = transfer_->status;
  // A failed GetText or GetTexture ends here with empty text and a null texture; a Send goes on,
  // so text() can hold the server's refusal.
  if (!error_.empty() && !transfer_->keepsErrorBody) return;
  if (kind_ == Kind::Text) {
    text_ = std::move(transfer_->body);
    return;
  }
  DecodedPicture& picture = transfer_->picture;
  texture_ = std::make_shared<Texture>(static_cast<int>(picture.width), static_cast<int>(picture.height),
                                       std::move(picture.rgba));
}

const std::string& WebRequest::error() {
  Collect();
  return error_;
}

const std::string& WebRequest::text() {
  Collect();
  return text_;
}

std::shared_ptr<Texture> WebRequest::texture() {
  Collect();
  return texture_;
}

long WebRequest::httpStatus() {
  Collect();
  return httpStatus_;
}

}  // namespace platform
