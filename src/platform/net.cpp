/*
 * Fetches a text or a picture by HTTP GET and hands the result to the main thread. The constructor
 * settles a refused address or a canned answer on the spot; otherwise it starts a worker that runs
 * Perform. Both sides share one Transfer: the worker fills it and sets done last, and the
 * accessors go through Collect, which takes nothing over until IsDone is true. Pictures are
 * decoded before done is set, so the main thread only wraps the pixels in a Texture.
 */
#include "platform/net.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/web_answers.h"

namespace platform {

struct WebRequest::Transfer {
  std::string url;
  WebLimits limits;
  std::atomic<bool> done{false};
  // Goes the other way from done: the destructor sets it and the worker polls it through curl's
  // progress callback.
  std::atomic<bool> cancelled{false};
  // Written by the worker only, read by the main thread only after `done`.
  std::string body;
  std::string error;
  long status = 0;
  // Set by KeepBody because curl reports a refused write with a general write error, which does
  // not tell Describe that the cap was the cause.
  bool overCap = false;
  bool wantsPicture = false;
  DecodedPicture picture;
};

namespace {

// Runs in the constructor before the worker starts, so no transfer has to initialise curl's global
// state by itself on its own thread.
void StartCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t KeepBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<WebRequest::Transfer*>(user);
  const size_t bytes = size * count;
  // Checked before appending, so the body never exceeds the cap. With a cap of 100 and 90 bytes
  // held, a chunk of 10 fits and one of 11 is refused whole.
  if (transfer.body.size() + bytes > transfer.limits.maxBodyBytes) {
    transfer.overCap = true;
    return 0;  // anything but `bytes` makes curl stop the transfer
  }
  transfer.body.append(data, bytes);
  return bytes;
}

// A nonzero result makes curl abort the transfer. curl also calls this while no data arrives, so a
// silent server does not block cancelling.
int StopWhenCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<WebRequest::Transfer*>(user)->cancelled.load() ? 1 : 0;
}

// curl counts the stall in whole seconds; a part of one still waits a second.
long StallSeconds(const WebLimits& limits) {
  // Rounding up turns 1500 ms into 2 s. Zero or less becomes 1, since curl takes a low-speed time
  // of 0 as no stall check at all.
  const auto seconds = std::chrono::ceil<std::chrono::seconds>(limits.stallTimeout).count();
  return static_cast<long>(seconds < 1 ? 1 : seconds);
}

std::string TooLarge(const WebLimits& limits) {
  return "response larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
}

std::string Describe(CURLcode code, const char* detail, const WebRequest::Transfer& transfer) {
  // The most specific cause comes first: the size cap, then a stall, then curl's own text for this
  // transfer, and last the general text for the code.
  if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) return TooLarge(transfer.limits);
  // curl names both by the same code; its own text says which of the two it was.
  if (code == CURLE_OPERATION_TIMEDOUT && std::string_view(detail).find("too slow") != std::string_view::npos)
    return "the server stalled: no data for " + std::to_string(StallSeconds(transfer.limits)) + " s";
  if (detail[0] != '\0') return detail;
  return curl_easy_strerror(code);
}

void Configure(CURL* curl, WebRequest::Transfer& transfer, char* errorText) {
  const WebLimits& limits = transfer.limits;
  curl_easy_setopt(curl, CURLOPT_URL, transfer.url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  const std::string schemes = limits.SchemeList(",");
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, schemes.c_str());
  // The constructor checks only the first address; this holds redirect targets to the same
  // schemes. curl copies string options, so the local list may go out of scope.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, schemes.c_str());
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
  // Under one byte a second for the whole stall time, waiting for the answer included.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, StallSeconds(limits));
  // Ends the transfer early when the server announces too large a size; KeepBody covers bodies
  // whose size is not known beforehand.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);  // an HTTP error status is a failed request
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);     // signals and worker threads do not mix
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, KeepBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  // Progress reports are off by default in curl; without this line StopWhenCancelled would never
  // be called.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, StopWhenCancelled);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Pillstorm");
}

void Decode(WebRequest::Transfer& transfer) {
  auto decoded = PictureDecoder::Decode(transfer.body, transfer.limits.picture);
  // Swapping with an empty temporary frees the buffer, where clear() would keep its capacity.
  std::string().swap(transfer.body);  // the bytes are not needed any more; the pixels are
  if (auto* problem = std::get_if<std::string>(&decoded)) {
    transfer.error = "picture does not decode: " + *problem;
  } else {
    transfer.picture = std::move(std::get<DecodedPicture>(decoded));
  }
}

void Perform(WebRequest::Transfer& transfer) {
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    transfer.error = "cannot start a web request";
  } else {
    // Zeroed so that Describe can tell an unused buffer by its first character. curl keeps the
    // pointer, so the buffer must outlive the perform call.
    char errorText[CURL_ERROR_SIZE] = {};
    Configure(curl, transfer, errorText);
    CURLcode code = curl_easy_perform(curl);
    // Read on failure too, and before cleanup frees the handle: a 404 leaves both an error text
    // and status 404.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &transfer.status);
    if (code != CURLE_OK) transfer.error = Describe(code, errorText, transfer);
    curl_easy_cleanup(curl);
  }
  if (transfer.wantsPicture && transfer.error.empty()) Decode(transfer);
  // Must stay the last access to the transfer. The release store pairs with the acquire load in
  // IsDone and makes the plain fields visible to the main thread.
  transfer.done.store(true, std::memory_order_release);
}

}  // namespace

std::unique_ptr<WebRequest> WebRequest::GetText(const std::string& url, const WebLimits& limits) {
  return std::unique_ptr<WebRequest>(new WebRequest(Kind::Text, url, limits));
}

std::unique_ptr<WebRequest> WebRequest::GetTexture(const std::string& url, const WebLimits& limits) {
  return std::unique_ptr<WebRequest>(new WebRequest(Kind::Picture, url, limits));
}

WebRequest::WebRequest(Kind kind, const std::string& url, const WebLimits& limits)
    : kind_(kind), transfer_(std::make_shared<Transfer>()) {
  transfer_->url = url;
  transfer_->limits = limits;
  transfer_->wantsPicture = kind == Kind::Picture;
  // Refused here as well as by curl, so no thread starts for an address we never fetch.
  if (!limits.Allows(url)) {
    transfer_->error = "only " + limits.SchemeList(" and ") + " addresses are fetched";
    transfer_->done = true;
    return;
  }
  if (const CannedAnswer* canned = WebAnswers::Find(url)) {
    transfer_->status = canned->status;
    transfer_->error = WebAnswers::ErrorOf(*canned);
    if (transfer_->error.empty()) transfer_->body = canned->body.substr(0, limits.maxBodyBytes);
    // Replaces a status error as well, so the cap takes precedence here as it does in Describe. A
    // body of exactly maxBodyBytes passes.
    if (canned->body.size() > limits.maxBodyBytes) transfer_->error = TooLarge(limits);
    // Here, not on a worker: a canned picture is a test's own small file.
    if (transfer_->wantsPicture && transfer_->error.empty()) Decode(*transfer_);
    transfer_->done = true;
    return;
  }
  StartCurlOnce();
  // Started last, once url, limits and wantsPicture are set, because the worker reads them without
  // a lock.
  worker_ = std::thread([transfer = transfer_] { Perform(*transfer); });
}

WebRequest::~WebRequest() {
  // Set before the join, which would otherwise wait for the whole transfer. There is no thread to
  // join after a canned answer, a refusal or a finished Collect.
  transfer_->cancelled = true;
  if (worker_.joinable()) worker_.join();
}

bool WebRequest::IsDone() const {
  // A held address reports unfinished even when done is set, which also keeps Collect from taking
  // the results.
  if (WebAnswers::IsHeld(transfer_->url)) return false;
  return transfer_->done.load(std::memory_order_acquire);
}

void WebRequest::Collect() {
  if (collected_ || !IsDone()) return;
  // The results are moved out of the transfer, so a second pass would overwrite them with emptied
  // values.
  collected_ = true;
  if (worker_.joinable()) worker_.join();
  error_ = transfer_->error;
  httpStatus_ = transfer_->status;
  // On failure text and texture stay empty, but the HTTP status has already been taken over.
  if (!error_.empty()) return;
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
