/*
 * Makes empty holders that are autoreleased, so keeping one needs a reference.
 */
#include "vorn/objects/XBSimpleWrapper.h"

namespace vorn {

XBSimpleWrapper* XBSimpleWrapper::create() {
    auto* wrapper = new XBSimpleWrapper();
    wrapper->autorelease();
    return wrapper;
}

} // namespace vorn
