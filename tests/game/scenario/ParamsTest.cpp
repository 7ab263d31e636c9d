/*
 * Feeds a scenario single level parameters as name, type and text, and checks the typed values it
 * holds afterwards. The fixture turns each text into a property through XBUtils::extractParam and
 * passes it to setPropertyByName, whose bool answer says whether the scenario took that name.
 * Every test starts with a newly created scenario, so nothing set in one test shows in another.
 */
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Values.h"
#include "game/world/XBScenario.h"
#include "support/EngineTest.h"
#include "vorn/params/XBProperty.h"
#include "vorn/params/XBUtils.h"

namespace {

class ScenarioParamsTest : public EngineTest {
  protected:
    // The result tells only that the name was taken. Whether the text was read correctly shows in
    // the getters the tests compare.
    bool set(const char* name, const char* type, const char* text) {
        vorn::XBProperty* property = vorn::XBProperty::create();
        vorn::XBUtils::extractParam(text, nullptr, property, type, "");
        return scenario->setPropertyByName(name, property);
    }

    engine::Ptr<vorn::XBScenario> scenario{vorn::XBScenario::create()};
};

TEST_F(ScenarioParamsTest, ReadsTheLevelsBoundsBackgroundAndParTime) {
    EXPECT_TRUE(set("leftTop", "point", "-100,600"));
    EXPECT_TRUE(set("rightBottom", "point", "3000,-40"));
    EXPECT_TRUE(set("bg", "string", "forest"));
    EXPECT_TRUE(set("time", "int", "60"));
    drain();

    ASSERT_NE(scenario->getLeftTop(), nullptr);
    EXPECT_FLOAT_EQ(scenario->getLeftTop()->x, -100);
    EXPECT_FLOAT_EQ(scenario->getLeftTop()->y, 600);
    ASSERT_NE(scenario->getRightBottom(), nullptr);
    EXPECT_FLOAT_EQ(scenario->getRightBottom()->x, 3000);
    EXPECT_FLOAT_EQ(scenario->getRightBottom()->y, -40);
    ASSERT_NE(scenario->getbg(), nullptr);
    EXPECT_EQ(scenario->getbg()->str(), "forest");
    EXPECT_EQ(scenario->getLevelTime(), 60);
}

struct TimeCase {
    const char* type;
    const char* text;
    int levelTime;
};

class ParTimeTest : public ScenarioParamsTest, public ::testing::WithParamInterface<TimeCase> {};

// The fraction is cut off toward zero, not rounded: 45.9 gives 45, and -3.7 gives -3 where
// rounding down would give -4.
TEST_P(ParTimeTest, AnyKindOfNumberBecomesWholeSeconds) {
    EXPECT_TRUE(set("time", GetParam().type, GetParam().text));
    EXPECT_EQ(scenario->getLevelTime(), GetParam().levelTime);
}

// Converting a floating value too large for an int is undefined in C++, so 1e20 has to be limited
// before the conversion.
INSTANTIATE_TEST_SUITE_P(Kinds, ParTimeTest,
                         ::testing::Values(TimeCase{"int", "45", 45}, TimeCase{"number", "45.9", 45},
                                           TimeCase{"number", "-3.7", -3}, TimeCase{"boolean", "1", 1},
                                           TimeCase{"boolean", "0", 0},
                                           // Beyond an int: held at its end.
                                           TimeCase{"number", "1e20", INT_MAX}));

// Null corners mean that no bounds were given.
TEST_F(ScenarioParamsTest, TheDefaultsBeforeAnyParameter) {
    EXPECT_EQ(scenario->getLevelTime(), 1);
    EXPECT_EQ(scenario->getLeftTop(), nullptr);
    EXPECT_EQ(scenario->getRightBottom(), nullptr);
    EXPECT_EQ(scenario->getState(), vorn::XBScenario::Start);
    EXPECT_FALSE(scenario->getWumpoReached());
}

TEST_F(ScenarioParamsTest, LeavesOtherNamesToTheCaller) {
    EXPECT_FALSE(set("speed", "int", "3"));
    EXPECT_TRUE(set("idd", "string", "rules"));
    ASSERT_NE(scenario->getIdd(), nullptr);
    EXPECT_EQ(scenario->getIdd()->str(), "rules");
}

} // namespace
