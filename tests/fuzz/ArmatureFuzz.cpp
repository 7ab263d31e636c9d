// Armature data files: read, registered, and every armature built and played
// through each of its movements for a few frames.

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/core/Ptr.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/skeleton/SkeletonXmlReader.h"

namespace {

// Movements are played by index, so duplicate or empty names in the input cannot hide one. An
// armature without movements is never updated here.
void playEveryMovement(engine::Armature* armature) {
    int movements = static_cast<int>(armature->getArmatureData().movements.size());
    for (int id = 0; id < movements; ++id) {
        armature->getAnimation()->playByIndex(id, -1, -1, 1, 10000);
        for (int frame = 0; frame < 4; ++frame)
            armature->update(1.0f / 30);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    std::vector<engine::ArmatureData> armatures =
        engine::readSkeletonXml(fuzz::bytesOf(data, size), "fuzz.xml");
    // Copied before the data is moved into the manager, since the vector must not be read after
    // that.
    std::vector<std::string> names;
    for (const engine::ArmatureData& armature : armatures)
        names.push_back(armature.name);
    engine::ArmatureDataManager& manager = engine::ArmatureDataManager::shared();
    // The manager is shared by all runs in the process; without this, armatures from an earlier
    // input could still be found.
    manager.reset();
    manager.addArmatureData(std::move(armatures), "fuzz.xml");
    for (const std::string& name : names) {
        // Creation can yield null for broken data. A name that occurs twice is simply built and
        // played twice.
        engine::Ptr<engine::Armature> armature = engine::Armature::create(name);
        if (armature) playEveryMovement(armature);
        // Drained for each name, so temporary objects do not pile up when a file holds many
        // armatures.
        fuzz::drainPool();
    }
    manager.reset();
    return 0;
}
