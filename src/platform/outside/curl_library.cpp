/*
 * Opens libcurl at run time and fills a table of function pointers, or returns a line of text
 * saying why it could not. Loaded keeps the outcome of its one Open call, so a failure is not
 * retried. Open closes its handle when a step after dlopen fails, and keeps it on success because
 * the returned pointers lead into the library.
 */
#include "platform/outside/curl_library.h"

#include <dlfcn.h>

namespace platform {
namespace {

std::string Unavailable(const std::string& why) { return "web requests unavailable: " + why; }

template <class Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace

const std::variant<CurlLibrary, std::string>& CurlLibrary::Loaded() {
  // Debian's libcurl4, the ABI the header describes.
  static const auto loaded = Open("libcurl.so.4");
  return loaded;
}

std::variant<CurlLibrary, std::string> CurlLibrary::Open(const char* file) {
  void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return Unavailable(dlerror());
  CurlLibrary curl;
  decltype(&curl_global_init) globalInit = nullptr;
  const bool complete = Find(library, "curl_global_init", globalInit) && Find(library, "curl_easy_init", curl.easyInit) &&
                        Find(library, "curl_easy_setopt", curl.easySetopt) &&
                        Find(library, "curl_easy_perform", curl.easyPerform) &&
                        Find(library, "curl_easy_getinfo", curl.easyGetinfo) &&
                        Find(library, "curl_easy_cleanup", curl.easyCleanup) &&
                        Find(library, "curl_easy_strerror", curl.easyStrerror) &&
                        Find(library, "curl_slist_append", curl.slistAppend) &&
                        Find(library, "curl_slist_free_all", curl.slistFreeAll);
  if (!complete) {
    // The lookups stop at the first missing name, so dlerror describes that one; the text is
    // copied before dlclose can replace it.
    std::string why = dlerror();
    dlclose(library);
    return Unavailable(why);
  }
  if (const CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
    // Copied before dlclose, since curl's message text belongs to the library.
    std::string why = curl.easyStrerror(code);
    dlclose(library);
    return Unavailable(why);
  }
  return curl;
}

}  // namespace platform
