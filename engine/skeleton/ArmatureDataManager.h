#pragma once

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

// The process-wide register of armature data: what `Armature::create` builds
// from. Data stays for the life of the process (or until `reset`); armatures
// share it, so a reset does not pull it from under one in use.
class ArmatureDataManager {
  public:
    static ArmatureDataManager& shared();

    // Registers a file set: the frames of `frameList` (a sprite-frame plist)
    // over the texture `image` go to the sprite-frame cache, then the
    // armatures of `armatureFile` (docs/skeleton-data.md) become available
    // by name. All three are found through FileUtils. A set registered before
    // changes nothing. Faults are logged; what could be read is kept.
    void addArmatureFileInfo(const std::string& image, const std::string& frameList,
                             const std::string& armatureFile);

    // Adds armatures read elsewhere; `source` names them in log lines. A name
    // already registered keeps its first data (armatures in use point at it).
    void addArmatureData(std::vector<ArmatureData> armatures, const std::string& source);

    // nullptr when there is no armature of that name.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    std::size_t armatureCount() const { return armatures_.size(); }

    // Forgets every armature and file set (tests, tools).
    void reset();

  private:
    std::set<std::tuple<std::string, std::string, std::string>> registeredSets_;
    std::unordered_map<std::string, std::shared_ptr<const ArmatureData>> armatures_;
};

} // namespace engine
