/*
 * Creates boxed values that already sit in the autorelease pool, so a caller that keeps one past
 * the drain must retain it. String also converts its text to numbers and flags on each call.
 */
#include "engine/core/Values.h"

#include <cstdlib>
#include <strings.h>

#include "engine/core/IntText.h"

namespace engine {

String* String::create(std::string text) { return autoreleased(new String(std::move(text))); }

int String::intValue() const { return readInt(text_, "integer text"); }

float String::floatValue() const { return static_cast<float>(std::atof(text_.c_str())); }

bool String::boolValue() const {
    const char* text = text_.c_str();
    // Case is ignored, so "TRUE" and "Yes" match, but the whole text must match.
    if (strcasecmp(text, "true") == 0 || strcasecmp(text, "yes") == 0) return true;
    if (strcasecmp(text, "false") == 0 || strcasecmp(text, "no") == 0) return false;
    return readInt(text_, "boolean text") != 0;
}

Integer* Integer::create(int value) { return autoreleased(new Integer(value)); }

Float* Float::create(float value) { return autoreleased(new Float(value)); }

Bool* Bool::create(bool value) { return autoreleased(new Bool(value)); }

} // namespace engine
