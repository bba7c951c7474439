#include "platform/net.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <mutex>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

struct WebRequest::Transfer {
  std::string url;
  WebLimits limits;
  std::atomic<bool> done{false};
  std::atomic<bool> cancelled{false};
  // Written by the worker only, read by the main thread only after `done`.
  std::string body;
  std::string error;
  long status = 0;
  bool overCap = false;
};

namespace {

constexpr const char* kWebProtocols = "http,https";

void StartCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

bool IsWebAddress(std::string_view url) { return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://"); }

size_t KeepBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<WebRequest::Transfer*>(user);
  const size_t bytes = size * count;
  if (transfer.body.size() + bytes > transfer.limits.maxBodyBytes) {
    transfer.overCap = true;
    return 0;  // anything but `bytes` makes curl stop the transfer
  }
  transfer.body.append(data, bytes);
  return bytes;
}

int StopWhenCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<WebRequest::Transfer*>(user)->cancelled.load() ? 1 : 0;
}

std::string TooLarge(const WebLimits& limits) {
  return "response larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
}

std::string Describe(CURLcode code, const char* detail, const WebRequest::Transfer& transfer) {
  if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) return TooLarge(transfer.limits);
  if (detail[0] != '\0') return detail;
  return curl_easy_strerror(code);
}

void Configure(CURL* curl, WebRequest::Transfer& transfer, char* errorText) {
  const WebLimits& limits = transfer.limits;
  curl_easy_setopt(curl, CURLOPT_URL, transfer.url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kWebProtocols);
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);  // an HTTP error status is a failed request
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);     // signals and worker threads do not mix
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, KeepBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, StopWhenCancelled);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Pillstorm");
}

void Perform(WebRequest::Transfer& transfer) {
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    transfer.error = "cannot start a web request";
  } else {
    char errorText[CURL_ERROR_SIZE] = {};
    Configure(curl, transfer, errorText);
    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &transfer.status);
    if (code != CURLE_OK) transfer.error = Describe(code, errorText, transfer);
    curl_easy_cleanup(curl);
  }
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
  // Refused here as well as by curl, so no thread starts for an address we never fetch.
  if (!IsWebAddress(url)) {
    transfer_->error = "only http and https addresses are fetched";
    transfer_->done = true;
    return;
  }
  StartCurlOnce();
  worker_ = std::thread([transfer = transfer_] { Perform(*transfer); });
}

WebRequest::~WebRequest() {
  transfer_->cancelled = true;
  if (worker_.joinable()) worker_.join();
}

bool WebRequest::IsDone() const { return transfer_->done.load(std::memory_order_acquire); }

void WebRequest::Collect() {
  if (collected_ || !IsDone()) return;
  collected_ = true;
  if (worker_.joinable()) worker_.join();
  error_ = transfer_->error;
  httpStatus_ = transfer_->status;
  if (!error_.empty()) return;
  if (kind_ == Kind::Text) {
    text_ = std::move(transfer_->body);
    return;
  }
  auto decoded = Texture::Decode(std::vector<uint8_t>(transfer_->body.begin(), transfer_->body.end()));
  if (auto* problem = std::get_if<std::string>(&decoded)) {
    error_ = "picture does not decode: " + *problem;
  } else {
    texture_ = std::get<std::shared_ptr<Texture>>(decoded);
  }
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
