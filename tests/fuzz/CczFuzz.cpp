// CCZ-wrapped images: inflated, and what they hold decoded as the image
// loader does (a PVR inside; other content goes to SDL_image, which is not
// ours to fuzz, so only PVR payloads are decoded).

#include <string>

#include "FuzzSupport.h"
#include "engine/assets/Ccz.h"
#include "engine/assets/Image.h"
#include "engine/assets/Pvr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes = fuzz::bytesOf(data, size);
    if (!engine::isCcz(bytes)) return 0;
    std::string inflated;
    std::string error;
    if (!engine::inflateCcz(bytes, inflated, error) || !engine::isPvr(inflated)) return 0;
    engine::Image image;
    engine::decodeImage(bytes, image, error);
    return 0;
}
