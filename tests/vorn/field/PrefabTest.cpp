/*
 * Covers prefabs from file to field: the shared cache reads definitions from XML and keeps them by
 * name, and createPrefabByName() builds a fresh set of objects from one. The first tests check
 * where an instance lands and when its scripts start, the later ones which definition the cache
 * keeps and how it treats bad or repeated files. The order of loading matters, because a later
 * file can replace an earlier definition.
 */
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "vorn/display/XBMovicDisplay.h"
#include "vorn/field/XBPrefabCache.h"
#include "vorn/screen/XBScreen.h"
#include "vorn/spine_support/SpineTest.h"

using namespace vorn;
using namespace spine_test;
using ::testing::ElementsAre;

namespace {

class PrefabTest : public SpineTest {
  protected:
    static XBPrefabCache* cache() { return XBPrefabCache::sharedPrefabCache(); }
    static std::string iddOf(const tinyxml2::XMLElement* element) {
        // The first parameter of every fixture prefab is its idd.
        const tinyxml2::XMLElement* p =
            element->FirstChildElement("components")->FirstChildElement("params")->FirstChildElement("p");
        return p->GetText();
    }
};

// The given point is where the root goes, and the sub-objects keep their offset from it. The lid
// sits at (20, 25) from the crate: 100 + 20 = 120 and 200 + 25 = 225 for the first, -10 + 20 = 10
// and 0 + 25 = 25 for the second.
TEST_F(PrefabTest, InstanceLandsWithItsRootOnThePointAndKeepsItsLayout) {
    cache()->loadPrefabsFromFile("prefabs_a.xml");
    TestField* field = TestField::create();
    XBGameObject* first = field->createPrefabByName("Crate", 100, 200);
    XBGameObject* second = field->createPrefabByName("Crate", -10, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);

    EXPECT_EQ(first->px(), 100);
    EXPECT_EQ(first->py(), 200);
    XBGameObject* lid = first->findSubObject("Lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(lid->px(), 120);
    EXPECT_EQ(lid->py(), 225);
    EXPECT_EQ(second->px(), -10);
    EXPECT_EQ(second->findSubObject("Lid")->px(), 10);
    EXPECT_EQ(second->findSubObject("Lid")->py(), 25);

    XBMovicDisplay* display = first->getMDisplay();
    EXPECT_EQ(display->getParent(), field->getScreen()->getGameLayer());
    EXPECT_FLOAT_EQ(display->getPositionX(), 100);
    EXPECT_FLOAT_EQ(display->getPositionY(), 200);

    // Both instances carry the prefab's uids; lookups find the first.
    EXPECT_EQ(nameOf(second->getUid()), "crate");
    EXPECT_EQ(field->findObjectByUID("crate"), first);
    auto* script = dynamic_cast<Recorder*>(first->getScripts().at(0));
    // The parameter arrives as the lid object built with this crate, not as a name.
    EXPECT_EQ(script->params["lid"], lid);
    // Two instances of two objects each, a crate and a lid.
    EXPECT_EQ(field->getObjects().size(), 4u);
}

// Parameters are set while building, but start and firstFrame are held back until the field itself
// runs.
TEST_F(PrefabTest, BeforeTheStartInstancesWaitForTheField) {
    cache()->loadPrefabsFromFile("prefabs_a.xml");
    TestField* field = TestField::create();
    field->createPrefabByName("Crate", 0, 0);
    EXPECT_THAT(eventsStartingWith("crate:"), ElementsAre("crate:param idd", "crate:param lid"));
    events().clear();
    run(field);
    EXPECT_THAT(eventsStartingWith("crate:"), ElementsAre("crate:start", "crate:firstFrame"));
}

TEST_F(PrefabTest, AfterTheStartInstancesStartAtOnceObjectByObject) {
    cache()->loadPrefabsFromFile("prefabs_a.xml");
    TestField* field = TestField::create();
    run(field);
    events().clear();
    field->createPrefabByName("Crate", 0, 0);
    // The question mark is a script without an idd: doInit runs before the parameters are set, so
    // it cannot rely on them. The crate goes through its whole sequence before the lid's script is
    // initialised, so the crate's start cannot count on that script either.
    EXPECT_THAT(events(), ElementsAre("?:doInit", "crate:param idd", "crate:param lid", "crate:start",
                                      "field:created crate", "crate:firstFrame", "?:doInit", "lid:param idd",
                                      "lid:start", "field:created lid", "lid:firstFrame"));
}

// The caller gets null and has to check for it; the field is left without a half-built object.
TEST_F(PrefabTest, UnknownPrefabBuildsNothing) {
    TestField* field = TestField::create();
    EXPECT_EQ(field->createPrefabByName("Nothing", 0, 0), nullptr);
    EXPECT_TRUE(log.contains("XBGameField: prefab Nothing not found"));
    EXPECT_TRUE(field->getObjects().empty());
    EXPECT_EQ(cache()->getPrefabByName("Nothing"), nullptr);
}

// Both files define Crate and the second replaces the first. A prefab with no name is logged, and
// does not cost the file its Crate.
TEST_F(PrefabTest, LastLoadedDefinitionWins) {
    cache()->loadPrefabsFromFile("prefabs_a.xml");
    cache()->loadPrefabsFromFile("prefabs_b.xml");
    EXPECT_EQ(iddOf(cache()->getPrefabByName("Crate")), "CrateFromB");
    EXPECT_EQ(iddOf(cache()->getPrefabByName("Spark")), "Spark");
    EXPECT_TRUE(log.contains("Prefabs Cache: a prefab in prefabs_b.xml has no prefabName"));

    TestField* field = TestField::create();
    EXPECT_EQ(nameOf(field->createPrefabByName("Crate", 0, 0)->getIdd()), "CrateFromB");
}

TEST_F(PrefabTest, LoadingAFileAgainWarnsAndKeepsTheFirstLoad) {
    cache()->loadPrefabsFromFile("prefabs_a.xml");
    cache()->loadPrefabsFromFile("prefabs_b.xml");
    cache()->loadPrefabsFromFile("prefabs_a.xml");
    EXPECT_EQ(log.count("WARNING: Prefabs Cache: prefabs file prefabs_a.xml already loaded!"), 1u);
    // Had the third call read the file again, its Crate would have replaced the one from
    // prefabs_b.xml.
    EXPECT_EQ(iddOf(cache()->getPrefabByName("Crate")), "CrateFromB");
}

// A file that fails to parse is not remembered as loaded, so the second call tries again and logs
// the parse error a second time instead of the repeat warning.
TEST_F(PrefabTest, UnreadableFileIsOneLineAndCanBeLoadedLater) {
    cache()->loadPrefabsFromFile("unparsable.xml");
    cache()->loadPrefabsFromFile("unparsable.xml");
    EXPECT_EQ(log.count("Prefabs Cache: cannot parse unparsable.xml: "), 2u);
    EXPECT_FALSE(log.contains("already loaded"));
    cache()->loadPrefabsFromFile("missing.xml");
    EXPECT_EQ(log.count("Prefabs Cache: file missing.xml not found"), 1u);
}

} // namespace
