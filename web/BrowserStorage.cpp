/*
 * Bridges to the page by calling wumpoPersist, which must already be set on Module.
 */
#include "web/BrowserStorage.h"

#include <emscripten.h>

namespace web {

namespace {

EM_JS(void, persistSettingsFolder, (), { Module["wumpoPersist"](); });

} // namespace

void keepSettings() { persistSettingsFolder(); }

} // namespace web
