/*
 * Parses an XML property list and builds engine values by recursion: readValue picks the type from
 * the element name and hands containers to readDict and readArray, which call it again for their
 * children. One FaultLog goes through the whole walk, so a bad entry is recorded and skipped while
 * its siblings are still read. dictionaryFromPlistFile adds file loading and accepts only a dict
 * at the root.
 */
#include "engine/assets/Plist.h"

#include <cstdlib>
#include <limits>
#include <tinyxml2.h>

#include "engine/assets/FaultLog.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/Array.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Log.h"
#include "engine/core/Values.h"

namespace engine {
namespace {

using tinyxml2::XMLElement;

// GetText gives null for an element without leading text, such as an empty string element; that
// becomes "".
std::string textOf(const XMLElement* element) {
    const char* text = element->GetText();
    return text ? text : "";
}

// Declared ahead because the container readers and readValue call each other.
Object* readValue(const XMLElement* element, FaultLog& faults);

Integer* readInteger(const XMLElement* element) {
    // Text that does not start with a number reads as 0. Parsing in long long lets values outside
    // int be clamped: 3000000000 becomes 2147483647.
    long long value = std::strtoll(textOf(element).c_str(), nullptr, 10);
    if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) value = std::numeric_limits<int>::min();
    return Integer::create(static_cast<int>(value));
}

Dictionary* readDict(const XMLElement* element, FaultLog& faults) {
    Dictionary* dict = Dictionary::create();
    for (const XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (std::string_view(child->Name()) != "key") {
            faults.add(std::string("a <") + child->Name() + "> without a key on line " +
                       std::to_string(child->GetLineNum()));
            continue;
        }
        std::string key = textOf(child);
        const XMLElement* value = child->NextSiblingElement();
        // `child` stays on the key here, so a key that follows directly still starts its own pair:
        // key a, key b, true loses a and keeps b.
        if (!value || std::string_view(value->Name()) == "key") {
            faults.add("key \"" + key + "\" has no value");
            continue;
        }
        // Moves the loop onto the value, so its next step lands on the following key. Otherwise
        // the value would be reported as having no key.
        child = value;
        if (Object* read = readValue(value, faults)) dict->setObject(read, key);
    }
    return dict;
}

Array* readArray(const XMLElement* element, FaultLog& faults) {
    Array* array = Array::create();
    // An unreadable element leaves no gap, so the elements after it move down one index.
    for (const XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        if (Object* read = readValue(child, faults)) array->addObject(read);
    return array;
}

Object* readValue(const XMLElement* element, FaultLog& faults) {
    std::string_view name = element->Name();
    if (name == "dict") return readDict(element, faults);
    if (name == "array") return readArray(element, faults);
    if (name == "string" || name == "date" || name == "data") return String::create(textOf(element));
    if (name == "integer") return readInteger(element);
    if (name == "real") return Float::create(std::strtof(textOf(element).c_str(), nullptr));
    if (name == "true") return Bool::create(true);
    if (name == "false") return Bool::create(false);
    faults.add("unknown element <" + std::string(name) + "> on line " +
               std::to_string(element->GetLineNum()));
    return nullptr;
}

} // namespace

Object* parsePlist(std::string_view bytes, const std::string& fileName) {
    // Entities are decoded and whitespace is kept, so strings retain their leading and trailing
    // blanks.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    FaultLog faults("Plist", fileName);
    if (doc.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) {
        faults.add(doc.ErrorStr());
        return nullptr;
    }
    const XMLElement* root = doc.RootElement();
    if (!root || std::string_view(root->Name()) != "plist") {
        faults.add("the root element is not <plist>");
        return nullptr;
    }
    // Only the first element under the root is read; later ones are ignored.
    const XMLElement* value = root->FirstChildElement();
    if (!value) {
        faults.add("the plist holds no value");
        return nullptr;
    }
    return readValue(value, faults);
}

Dictionary* dictionaryFromPlistFile(const std::string& name) {
    std::string bytes = FileUtils::shared().getFileData(name);
    if (bytes.empty()) {
        // A missing file is logged by FileUtils; an empty one is ours to report.
        if (FileUtils::shared().isFileExist(name)) log("Plist: %s: empty file", name.c_str());
        return nullptr;
    }
    Object* root = parsePlist(bytes, name);
    auto* dict = dynamic_cast<Dictionary*>(root);
    // A null root has already been recorded as a fault by parsePlist, so only a value of the wrong
    // type is logged here.
    if (root && !dict) log("Plist: %s: the root value is not a dict", name.c_str());
    return dict;
}

} // namespace engine
