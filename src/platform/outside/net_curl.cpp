#include <chrono>
#include <string_view>

#include "platform/outside/curl_library.h"
#include "platform/outside/net_transfer.h"

namespace platform {
namespace {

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

std::string Describe(const CurlLibrary& library, CURLcode code, const char* detail,
                     const WebRequest::Transfer& transfer) {
  if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) return TooLarge(transfer.limits);
  // curl names both by the same code; its own text says which of the two it was.
  if (code == CURLE_OPERATION_TIMEDOUT && std::string_view(detail).find("too slow") != std::string_view::npos)
    return "the server stalled: no data for " + std::to_string(StallSeconds(transfer.limits)) + " s";
  if (detail[0] != '\0') return detail;
  return library.easyStrerror(code);
}

// The method, body and header lines of a call; the list is the caller's to free after the transfer.
curl_slist* ConfigureCall(const CurlLibrary& library, CURL* curl, const WebRequest::Transfer& transfer) {
  const auto set = library.easySetopt;
  if (transfer.method == "GET") {
    set(curl, CURLOPT_HTTPGET, 1L);
  } else {
    set(curl, CURLOPT_CUSTOMREQUEST, transfer.method.c_str());
    set(curl, CURLOPT_POSTFIELDS, transfer.requestBody.c_str());
    set(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.requestBody.size()));
  }
  curl_slist* lines = nullptr;
  if (!transfer.requestBody.empty()) lines = library.slistAppend(lines, "Content-Type: application/json");
  for (const std::string& line : transfer.headers) lines = library.slistAppend(lines, line.c_str());
  set(curl, CURLOPT_HTTPHEADER, lines);
  // An API's refusal says why in its body, which we keep.
  set(curl, CURLOPT_FAILONERROR, transfer.keepsErrorBody ? 0L : 1L);
  return lines;
}

void Configure(const CurlLibrary& library, CURL* curl, WebRequest::Transfer& transfer, char* errorText) {
  const WebLimits& limits = transfer.limits;
  const auto set = library.easySetopt;
  set(curl, CURLOPT_URL, transfer.url.c_str());
  const std::string schemes = limits.SchemeList(",");
  set(curl, CURLOPT_PROTOCOLS_STR, schemes.c_str());
  set(curl, CURLOPT_REDIR_PROTOCOLS_STR, schemes.c_str());
  set(curl, CURLOPT_FOLLOWLOCATION, 1L);
  set(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
  set(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
  set(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
  // Under one byte a second for the whole stall time, waiting for the answer included.
  set(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  set(curl, CURLOPT_LOW_SPEED_TIME, StallSeconds(limits));
  set(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
  set(curl, CURLOPT_NOSIGNAL, 1L);     // signals and worker threads do not mix
  set(curl, CURLOPT_ERRORBUFFER, errorText);
  set(curl, CURLOPT_WRITEFUNCTION, KeepBody);
  set(curl, CURLOPT_WRITEDATA, &transfer);
  set(curl, CURLOPT_NOPROGRESS, 0L);
  set(curl, CURLOPT_XFERINFOFUNCTION, StopWhenCancelled);
  set(curl, CURLOPT_XFERINFODATA, &transfer);
  set(curl, CURLOPT_USERAGENT, "Pillstorm");
}

void Transfer(const CurlLibrary& library, WebRequest::Transfer& transfer) {
  CURL* curl = library.easyInit();
  if (curl == nullptr) {
    transfer.error = "cannot start a web request";
    return;
  }
  char errorText[CURL_ERROR_SIZE] = {};
  Configure(library, curl, transfer, errorText);
  curl_slist* lines = ConfigureCall(library, curl, transfer);
  CURLcode code = library.easyPerform(curl);
  library.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &transfer.status);
  if (code != CURLE_OK) transfer.error = Describe(library, code, errorText, transfer);
  // Without FAILONERROR an HTTP error status is still a failed request.
  if (code == CURLE_OK && transfer.status >= 400) transfer.error = HttpErrorText(transfer.status);
  library.easyCleanup(curl);
  library.slistFreeAll(lines);
}

void Perform(WebRequest::Transfer& transfer) {
  // Opened here, on the worker, the first time a request runs.
  const auto& library = CurlLibrary::Loaded();
  if (const auto* problem = std::get_if<std::string>(&library))
    transfer.error = *problem;
  else
    Transfer(std::get<CurlLibrary>(library), transfer);
  if (transfer.wantsPicture && transfer.error.empty()) DecodePicture(transfer);
  transfer.done.store(true, std::memory_order_release);
}

}  // namespace

std::thread StartTransfer(const std::shared_ptr<WebRequest::Transfer>& transfer) {
  return std::thread([transfer] { Perform(*transfer); });
}

}  // namespace platform
