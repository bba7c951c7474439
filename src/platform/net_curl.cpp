#include <curl/curl.h>

#include <chrono>
#include <mutex>
#include <string_view>

#include "platform/net_transfer.h"

namespace platform {
namespace {

void StartCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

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

// curl counts the stall in whole seconds; a part of one still waits a second.
long StallSeconds(const WebLimits& limits) {
  const auto seconds = std::chrono::ceil<std::chrono::seconds>(limits.stallTimeout).count();
  return static_cast<long>(seconds < 1 ? 1 : seconds);
}

std::string Describe(CURLcode code, const char* detail, const WebRequest::Transfer& transfer) {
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
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, schemes.c_str());
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
  // Under one byte a second for the whole stall time, waiting for the answer included.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, StallSeconds(limits));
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
  if (transfer.wantsPicture && transfer.error.empty()) DecodePicture(transfer);
  transfer.done.store(true, std::memory_order_release);
}

}  // namespace

std::thread StartTransfer(const std::shared_ptr<WebRequest::Transfer>& transfer) {
  StartCurlOnce();
  return std::thread([transfer] { Perform(*transfer); });
}

}  // namespace platform
