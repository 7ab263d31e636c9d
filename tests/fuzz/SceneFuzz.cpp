// Scene files: loaded into a field with physics, started and run for a few
// frames, as a level is.

#include "FieldSupport.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    fuzz::headless();
    std::string path = fuzz::ScratchFolder::shared().write("scene.xml", fuzz::bytesOf(data, size));
    vorn::XBGameField* field = fuzz::fieldWithPhysics();
    field->loadSceneWithFile(path);
    fuzz::runFrames(field, 3);
    fuzz::drainPool();
    return 0;
}
