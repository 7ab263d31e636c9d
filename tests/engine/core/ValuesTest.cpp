/*
 * Covers the value classes and their containers: how a String reads as a number or a bool, the
 * order a Dictionary keeps, an Array's answer to bad indexes, and the log's formatting. Bad input
 * is expected to yield a fallback and a log line, so several checks read a LogCapture.
 */
#include <gtest/gtest.h>

#include "engine/core/Array.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Log.h"
#include "engine/core/Values.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class ValuesTest : public EngineTest {};

TEST_F(ValuesTest, StringReadings) {
    struct Case {
        const char* text;
        int asInt;
        float asFloat;
        bool asBool;
    } cases[] = {
        {"12abc", 12, 12.0f, true}, {"", 0, 0.0f, false},   {"true", 0, 0.0f, true},
        {"YES", 0, 0.0f, true},     {"0", 0, 0.0f, false},  {"-3.5", -3, -3.5f, true},
        {"false", 0, 0.0f, false},  {"  7", 7, 7.0f, true},
    };
    for (const Case& c : cases) {
        String* s = String::create(c.text);
        // The three readings are independent: "true" is 0 as a number yet true as a bool, and
        // "-3.5" is cut toward zero to -3.
        EXPECT_EQ(s->intValue(), c.asInt) << c.text;
        EXPECT_FLOAT_EQ(s->floatValue(), c.asFloat) << c.text;
        EXPECT_EQ(s->boolValue(), c.asBool) << c.text;
    }
}

TEST_F(ValuesTest, DictionaryKeepsInsertionOrderAcrossReplaceAndRemove) {
    Dictionary* d = Dictionary::create();
    d->setObject(Integer::create(1), "zeta");
    d->setObject(Integer::create(2), "alpha");
    d->setObject(Integer::create(3), "mid");
    // Replacing keeps the key's place, whereas removing and setting again moves it to the end;
    // hence alpha, mid, zeta.
    d->setObject(Integer::create(20), "alpha"); // replaced in place
    d->removeObjectForKey("zeta");
    d->setObject(Integer::create(4), "zeta"); // back at the end
    std::vector<std::string> keys;
    for (const auto& [key, value] : *d)
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"alpha", "mid", "zeta"}));
    EXPECT_EQ(static_cast<Integer*>(d->objectForKey("alpha"))->getValue(), 20);
    EXPECT_EQ(d->valueForKey("alpha"), nullptr); // not a String
    EXPECT_EQ(d->objectForKey("missing"), nullptr);
    EXPECT_EQ(d->allKeys()->count(), 3u);
}

TEST_F(ValuesTest, ArrayOutOfRangeIsLoggedNotFatal) {
    LogCapture capture;
    Array* a = Array::create();
    a->addObject(String::create("x"));
    EXPECT_EQ(a->objectAtIndex(5), nullptr);
    a->removeObjectAtIndex(5);
    // Index 9 is past the end of a one-element array, so nothing is inserted and the count stays
    // 1.
    a->insertObject(String::create("y"), 9);
    EXPECT_EQ(a->count(), 1u);
    EXPECT_EQ(capture.count("out of range"), 3u);
    a->insertObject(String::create("first"), 0);
    EXPECT_STREQ(static_cast<String*>(a->objectAtIndex(0))->getCString(), "first");
    // Inserting "first" at 0 moved "x" from index 0 to 1.
    EXPECT_EQ(a->indexOfObject(a->lastObject()), 1u);
}

TEST_F(ValuesTest, LogFormatsObjectStringConversion) {
    LogCapture outer;
    {
        LogCapture inner;
        log("WARNING: Prefabs Cache: prefabs file %@ already loaded! (%d)", "p.xml", 2);
        log("100%% sure, %%@ stays");
        ASSERT_EQ(inner.lines().size(), 2u);
        EXPECT_EQ(inner.lines()[0], "WARNING: Prefabs Cache: prefabs file p.xml already loaded! (2)");
        EXPECT_EQ(inner.lines()[1], "100% sure, %@ stays");
    }
    log("after");
    // An inner capture doesn't hide lines from the outer one: two from the block plus "after" make
    // three.
    EXPECT_EQ(outer.lines().size(), 3u);
}

} // namespace
