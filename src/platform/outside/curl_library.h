#pragma once
// libcurl, opened on the first web request instead of linked: most runs make none, and what it
// pulls in (TLS, Kerberos, LDAP, SSH, HTTP/2...) would cost every start its loading.
// Offers: Loaded, the functions a transfer uses, or the one line that says why there are none
// ("web requests unavailable: ..."), which the request then reports as its failure; Open, the
// same for a library file named by the caller.
// Relies on: dlopen; curl's own header for its types only. Limits: the library stays open for
// the rest of the run; Loaded opens it once and may be called from any thread.
#include <curl/curl.h>

#include <string>
#include <variant>

namespace platform {

struct CurlLibrary {
  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_setopt) easySetopt = nullptr;
  decltype(&curl_easy_perform) easyPerform = nullptr;
  decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_easy_strerror) easyStrerror = nullptr;
  decltype(&curl_slist_append) slistAppend = nullptr;
  decltype(&curl_slist_free_all) slistFreeAll = nullptr;

  static const std::variant<CurlLibrary, std::string>& Loaded();
  static std::variant<CurlLibrary, std::string> Open(const char* file);
};

}  // namespace platform
