// Image files as the texture cache decodes them: PNG, JPEG, PVR v2 and v3,
// bare or wrapped in CCZ, told apart by their content. Exercises the header
// checks that run before any decoder allocates pixels.

#include <string>

#include "FuzzSupport.h"
#include "engine/assets/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    engine::Image image;
    std::string error;
    if (engine::decodeImage(fuzz::bytesOf(data, size), image, error) && image.premultipliedAlpha)
        engine::unpremultiplyAlpha(image);
    return 0;
}
