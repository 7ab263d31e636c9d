#pragma once

#include <string>

namespace engine {
class Array;
class Dictionary;
} // namespace engine
namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2
class b2Contact;

namespace vorn {

class XBGameField;
class XBGameObject;
class XBPoint;
class XBProperty;
class XBScriptComponent;

// The parameter grammar of scene, prefab and asset files: "p" elements with
// a "name", a "type" ("int", "number", "string", "boolean", "point",
// "object", "array"), an array "subtype" and the value as text.
//
// Integers ("int", "boolean", point coordinates) are read as engine::readInt
// reads them: atoi's grammar, clamped to int's range, 0 for a text that is not
// a number, each fault one log line. Texts that are absent read as empty. New values returned here are
// autoreleased; a property holds what it created.
class XBUtils {
  public:
    // Cleans the property, then parses text as type. "object" values are
    // looked up in field (none when field is none). A "number" that is not
    // finite reads as 0 with one log line naming the parameter (`name`).
    static void extractParam(const char* text, XBGameField* field, XBProperty* property, const char* type,
                             const char* subtype, const char* name = nullptr);
    static void extractDataFromParam(const tinyxml2::XMLElement* element, XBGameField* field,
                                     XBProperty* property);
    // Parses the first "p" child named name; false (property clean) when
    // there is none.
    static bool extractParamFromComponent(const tinyxml2::XMLElement* element, const char* name,
                                          XBProperty* property, XBGameField* field);
    static void writeParamToObject(XBGameObject* object, const tinyxml2::XMLElement* element,
                                   XBGameField* field);
    static void writeParamToScript(XBScriptComponent* script, const tinyxml2::XMLElement* element,
                                   XBGameField* field);
    // Pieces between "|" parsed as elementType. A piece that yields no value
    // (an unknown uid, an unknown type) is skipped: an array holds no nulls.
    static engine::Array* parseArray(const char* text, const char* elementType, XBGameField* field,
                                     const char* name = nullptr);
    static XBPoint* extractPoint(const char* text);
    static engine::Dictionary* createDictionaryWithArrays(const engine::Array* keys,
                                                          const engine::Array* values);
    // Resolves path through the file utilities and parses it into doc
    // (entities processed, whitespace kept). Returns the root element, the
    // document's first node; none after one log line, prefixed with who,
    // when the file cannot be read or parsed or does not start with an element.
    static const tinyxml2::XMLElement* loadXmlFile(const std::string& path, tinyxml2::XMLDocument& doc,
                                                   const char* who);
    // The line of a failed assertion.
    static void logFailedAssertion(const char* what, const char* function, int line);
    // Whether the other body of the contact lies under the actor.
    static bool contactUnderActor(b2Contact* contact, const XBGameObject* actor);
};

} // namespace vorn
