/*
 * Translates navigation moves and input devices to names and back. One table per enum serves both
 * directions through a pair of templates, so a name written by one function is read back by the
 * other.
 */
#include "engine/platform/Navigation.h"

#include <cstring>
#include <utility>

namespace engine {

namespace {

constexpr std::pair<Navigation, const char*> kNavigationNames[] = {
    {Navigation::Up, "up"},     {Navigation::Down, "down"},         {Navigation::Left, "left"},
    {Navigation::Right, "right"}, {Navigation::Next, "next"},       {Navigation::Previous, "previous"},
    {Navigation::Press, "press"}, {Navigation::Any, "any"},
};

constexpr std::pair<InputDevice, const char*> kDeviceNames[] = {
    {InputDevice::Touch, "touch"}, {InputDevice::Keyboard, "keyboard"}, {InputDevice::Gamepad, "pad"}};

template <class Value, std::size_t N>
const char* nameIn(const std::pair<Value, const char*> (&table)[N], Value value) {
    // A value without a row gets the first row's name, "up" or "touch", so a new enumerator needs
    // a row here to keep its own name.
    for (const auto& [known, name] : table)
        if (known == value) return name;
    return table[0].second;
}

template <class Value, std::size_t N>
bool valueIn(const std::pair<Value, const char*> (&table)[N], const char* name, Value& value) {
    for (const auto& [known, knownName] : table) {
        // The match is exact, case included. A null or unknown name returns false and leaves
        // `value` as the caller set it.
        if (name && std::strcmp(name, knownName) == 0) {
            value = known;
            return true;
        }
    }
    return false;
}

} // namespace

const char* navigationName(Navigation navigation) { return nameIn(kNavigationNames, navigation); }
bool navigationNamed(const char* name, Navigation& navigation) {
    return valueIn(kNavigationNames, name, navigation);
}
const char* inputDeviceName(InputDevice device) { return nameIn(kDeviceNames, device); }
bool inputDeviceNamed(const char* name, InputDevice& device) { return valueIn(kDeviceNames, name, device); }

} // namespace engine
