#pragma once

#include <string>
#include <typeinfo>

namespace app {

// A class's own name as the reports give it: demangled, without its
// namespaces ("XBWGame", not "vorn::XBWGame").
std::string typeName(const std::type_info& type);

// The name of the object's dynamic class.
template <class T> std::string className(const T& object) { return typeName(typeid(object)); }

} // namespace app
