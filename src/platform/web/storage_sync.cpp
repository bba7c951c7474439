/*
 * Passes the request to the page's script object, which must exist by then.
 */
#include "platform/web/storage_sync.h"

#include <emscripten/emscripten.h>

namespace platform::web {

void SyncStorageSoon() {
  EM_ASM({ Module.pillstormStorage.syncSoon(); });
}

}  // namespace platform::web
