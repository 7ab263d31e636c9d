/*
 * Turns the compiler's encoded type names into plain class names.
 */
#include "app/report/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace app {

std::string typeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must go back through free, not
    // delete.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // In "vorn::XBWGame" the last "::" is at 4, so the name starts at 6.
    std::size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

} // namespace app
