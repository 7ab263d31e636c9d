#pragma once

#include <cstring>
#include <typeinfo>

namespace vorn {

// What a script class derives from in place of its own base: it answers
// inheritsFrom for the class's run-time type name (typeid(Self).name()) and
// passes any other name to Base, so no class writes that answer itself:
//     class XBFrog : public XBScriptClass<XBFrog, XBLevelScript> { ... };
template <class Self, class Base> class XBScriptClass : public Base {
  public:
    bool inheritsFrom(const char* typeName) const override {
        return (typeName && std::strcmp(typeName, typeid(Self).name()) == 0) || Base::inheritsFrom(typeName);
    }

  protected:
    XBScriptClass() = default;
};

} // namespace vorn
