// BMFont text files: parsed, then a text laid out with the font, wrapped and
// not, in each alignment.

#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "engine/render/BitmapFont.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    std::string error;
    std::optional<engine::BitmapFont> font = engine::BitmapFont::parse(fuzz::bytesOf(data, size), error);
    if (!font) return 0;
    const std::u32string text = engine::decodeUtf8("Wumpo Zuff\nlevel 12: 3 stars \xE2\x98\x85 AV To");
    for (auto alignment :
         {engine::TextAlignment::Left, engine::TextAlignment::Center, engine::TextAlignment::Right})
        for (float width : {0.0f, 40.0f})
            engine::layoutText(*font, text, width, alignment);
    return 0;
}
