// PVR textures, version 2 and 3, decoded to RGBA.

#include <string>

#include "FuzzSupport.h"
#include "engine/assets/Image.h"
#include "engine/assets/Pvr.h"

// Decodes input that passes the isPvr check straight from memory, and undoes premultiplied alpha
// only when decoding succeeded and the image is marked as premultiplied.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes = fuzz::bytesOf(data, size);
    if (!engine::isPvr(bytes)) return 0;
    engine::Image image;
    std::string error;
    if (engine::decodePvr(bytes, image, error) && image.premultipliedAlpha) engine::unpremultiplyAlpha(image);
    return 0;
}
