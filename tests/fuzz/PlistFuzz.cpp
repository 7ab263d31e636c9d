// Property lists, and the frame lists of texture atlases read from them.

#include <string>

#include "FuzzSupport.h"
#include "engine/assets/FrameList.h"
#include "engine/assets/Plist.h"
#include "engine/core/Dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    engine::Object* root = engine::parsePlist(fuzz::bytesOf(data, size), "fuzz.plist");
    if (auto* dict = dynamic_cast<engine::Dictionary*>(root)) {
        engine::FrameList list;
        engine::readFrameList(*dict, "fuzz.plist", list);
    }
    fuzz::drainPool();
    return 0;
}
