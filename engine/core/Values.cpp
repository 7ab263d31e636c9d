#include "engine/core/Values.h"

#include <cstdlib>
#include <strings.h>

namespace engine {

String* String::create(std::string text) {
    auto* string = new String(std::move(text));
    string->autorelease();
    return string;
}

int String::intValue() const {
    return std::atoi(text_.c_str());
}

float String::floatValue() const {
    return static_cast<float>(std::atof(text_.c_str()));
}

bool String::boolValue() const {
    const char* text = text_.c_str();
    if (strcasecmp(text, "true") == 0 || strcasecmp(text, "yes") == 0) return true;
    return std::atoi(text) != 0;
}

Integer* Integer::create(int value) {
    auto* number = new Integer(value);
    number->autorelease();
    return number;
}

Float* Float::create(float value) {
    auto* number = new Float(value);
    number->autorelease();
    return number;
}

Bool* Bool::create(bool value) {
    auto* flag = new Bool(value);
    flag->autorelease();
    return flag;
}

} // namespace engine
