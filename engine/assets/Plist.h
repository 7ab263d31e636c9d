#pragma once

#include <string>
#include <string_view>

namespace engine {

class Dictionary;
class Object;

// XML property lists, read with tinyxml2 into engine values: dict ->
// Dictionary, array -> Array, string, date and data -> String (date and data
// as their text), integer -> Integer, real -> Float, true/false -> Bool.
//
// A malformed list is one log line naming the file and its first fault (and
// how many more there were); everything that could be read is kept.

// The root value of a property list, or nullptr. `fileName` is for the log.
Object* parsePlist(std::string_view bytes, const std::string& fileName);
// The root dictionary of a file found through FileUtils, or nullptr (logged)
// when the file is missing, unreadable or its root is not a dict.
Dictionary* dictionaryFromPlistFile(const std::string& name);

} // namespace engine
