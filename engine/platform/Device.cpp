/*
 * Keeps one process-wide device profile, the tablet's until setProfile replaces it.
 */
#include "engine/platform/Device.h"

namespace engine {

namespace {
DeviceProfile current = kTabletProfile;
}

void Device::setProfile(const DeviceProfile& profile) { current = profile; }

const DeviceProfile& Device::profile() { return current; }

} // namespace engine
