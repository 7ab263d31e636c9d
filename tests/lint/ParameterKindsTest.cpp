// The lint's table of what each script and object reads, held against the
// classes themselves: every parameter it names, given in a type it says the
// receiver reads, is taken by the receiver's setPropertyByName.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Ptr.h"
#include "game/XBGameScripts.h"
#include "lint/ParameterKinds.h"
#include "support/EngineTest.h"
#include "vorn/widgets/XBButton.h"
#include "vorn/objects/XBGameObject.h"
#include "vorn/params/XBProperty.h"
#include "vorn/objects/XBScriptComponent.h"
#include "vorn/widgets/XBText.h"
#include "vorn/params/XBUtils.h"

namespace {

// One value as raw text with its type names, in the form XBUtils::extractParam takes them. The
// subtype is null except for arrays, where it names the type of the elements.
struct Sample {
    const char* type;
    const char* subtype;
    const char* text;
};

// A value of a type that gives a receiver reading it so.
Sample sampleOf(lint::Reads reads) {
    using enum lint::Reads;
    // There is no default case, so a new kind of reading needs its own case here; without one it
    // falls through to a Sample of null pointers. AnyNumber shares the int sample, while Number
    // gets a fraction, 2.5, that an int could not hold.
    switch (reads) {
    case AnyNumber:
    case Int:
        return {"int", nullptr, "2"};
    case Number:
        return {"number", nullptr, "2.5"};
    case Boolean:
        return {"boolean", nullptr, "1"};
    case Text:
        return {"string", nullptr, "forest"};
    case Point:
        return {"point", nullptr, "3,4"};
    case Object:
        return {"object", nullptr, "@"};
    case Points:
        return {"array", "point", "0,0|1,0"};
    case Ints:
        return {"array", "int", "1|2"};
    }
    return {};
}

// The names of `parameters` that `take` turns away.
template <class Take>
std::vector<std::string> refused(const std::vector<lint::Parameter>& parameters, Take take) {
    // Names are collected instead of asserted one by one, so a caller's comparison with an empty
    // list prints every refused parameter of a receiver in one failure.
    std::vector<std::string> names;
    for (const lint::Parameter& parameter : parameters) {
        Sample sample = sampleOf(parameter.reads);
        // Checks the sample before the receiver: if the table does not count this type as one the
        // receiver reads, a refusal below would say nothing about the receiver. A missing subtype
        // is passed here as an empty string, but to extractParam as null.
        EXPECT_TRUE(lint::gives(parameter.reads, sample.type, sample.subtype ? sample.subtype : ""));
        // A new property for each parameter keeps the value read for one from reaching the next.
        // The Ptr holds it until take has returned.
        engine::Ptr<vorn::XBProperty> property(vorn::XBProperty::create());
        vorn::XBUtils::extractParam(sample.text, nullptr, property.get(), sample.type, sample.subtype);
        if (!take(parameter.name, property.get())) names.push_back(parameter.name);
    }
    return names;
}

using ParameterKindsTest = EngineTest;

TEST_F(ParameterKindsTest, EveryScriptOfTheFactoryTakesTheParametersTheTableGivesIt) {
    // Going by the factory's own keys brings a newly registered script under the test without a
    // change here.
    for (const char* key : vorn::XBGameScripts::keys()) {
        std::vector<lint::Parameter> parameters = lint::parametersOf(key, true);
        EXPECT_FALSE(parameters.empty()) << key; // "idd" at least
        engine::Ptr<vorn::XBScriptComponent> script(vorn::XBGameScripts::create(key));
        // This must be an assertion that stops the test, because the lambda below calls through
        // the pointer.
        ASSERT_TRUE(script) << key;
        EXPECT_EQ(refused(parameters,
                          [&](const char* name, vorn::XBProperty* value) {
                              return script->setPropertyByName(name, value);
                          }),
                  std::vector<std::string>{})
            << key;
    }
}

// T needs a static create() and a setPropertyByName. The receiver's name is passed separately
// because the table's name can differ from the class, as "XBBText" does for XBText. The false asks
// for an object's parameters, not a script's.
template <class T> void expectTakesItsParameters(const char* receiver) {
    engine::Ptr<T> object(T::create());
    EXPECT_EQ(refused(lint::parametersOf(receiver, false),
                      [&](const char* name, vorn::XBProperty* value) {
                          return object->setPropertyByName(name, value);
                      }),
              std::vector<std::string>{})
        << receiver;
}

TEST_F(ParameterKindsTest, ObjectsAndWidgetsTakeTheParametersTheTableGivesThem) {
    expectTakesItsParameters<vorn::XBGameObject>("GameObject");
    expectTakesItsParameters<vorn::XBButton>("XBButton");
    expectTakesItsParameters<vorn::XBText>("XBBText");
}

TEST(ParameterKindsTableTest, AReceiverOutsideTheTableReadsNothingAndAScriptOutsideItReadsItsIdd) {
    // The last argument says whether the receiver is a script. With it false, an unknown receiver
    // has no parameters at all; with it true, an unknown script such as XBFrog still has "idd" and
    // nothing for "color". The last line shows a script's own entry in use.
    EXPECT_EQ(lint::parameterKind("PARTICLE", "px", false), std::nullopt);
    EXPECT_EQ(lint::parameterKind("XBFrog", "idd", true), lint::Reads::Text);
    EXPECT_EQ(lint::parameterKind("XBFrog", "color", true), std::nullopt);
    EXPECT_EQ(lint::parameterKind("XBWumpoController", "hSpeed", true), lint::Reads::AnyNumber);
}

} // namespace
