#pragma once

namespace web {

// The settings folder of a page lives in its memory; the page script (pre.js)
// fills it from the browser's IndexedDB before the game starts. This copies
// it back, once the save that just finished has replaced the file.
void keepSettings();

} // namespace web
