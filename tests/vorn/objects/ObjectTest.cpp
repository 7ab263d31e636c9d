/*
 * Checks game objects from scene loading to removal: how a field reads objects from XML, how they
 * drive their displays, and how their scripts receive events. Recorder scripts append each
 * callback to a shared event list, so a test clears the list and then compares the exact order of
 * what follows. Loading creates the objects and reads the script parameters; running the field
 * starts the scripts and then sends the frames. The log is shared in the same way and carries the
 * lines expected for broken input.
 */
#include <string>
#include <vector>

#include "engine/assets/Animation.h"
#include "engine/assets/AnimationCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/scene/Layer.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/params/XBUtils.h"
#include "vorn/screen/XBScreen.h"
#include "vorn/spine_support/SpineTest.h"

using namespace vorn;
using namespace spine_test;
using ::testing::ElementsAre;

namespace {

// Gives these tests their own suite name and serves as the base of the sound fixture further down.
class ObjectTest : public SpineTest {};

// Keeps the order of the container, so comparing with ElementsAre checks the order as well as the
// membership.
std::vector<std::string> uids(const engine::Vector<XBGameObject>& objects) {
    std::vector<std::string> found;
    for (XBGameObject* object : objects)
        found.push_back(uidOf(object));
    return found;
}

Recorder* recorderOf(XBGameObject* object, std::size_t index = 0) {
    // The cast gives nullptr when the script at that place is not a Recorder, so callers can
    // assert on the result.
    return dynamic_cast<Recorder*>(object->getScripts().at(index));
}

// --- Loading ---

TEST_F(ObjectTest, SceneObjectsAreRegisteredParentFirstWithTheirIdentifiers) {
    TestField* field = loadedField("spine_scene.xml");
    // A parent is registered before its child and a whole branch before the next top-level object,
    // which is why grandkid comes ahead of late.
    EXPECT_THAT(uids(field->getObjects()), ElementsAre("root", "kid", "grandkid", "late"));
    EXPECT_TRUE(log.contains("starting loading scene"));
    EXPECT_TRUE(log.contains("creating objects"));
    EXPECT_TRUE(log.contains("init objects"));

    XBGameObject* root = field->findObjectByUID("root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(nameOf(root->getIdd()), "Root");
    EXPECT_EQ(nameOf(root->getTag()), "group");
    EXPECT_EQ(nameOf(root->getAlias()), "first");
    EXPECT_EQ(root->px(), 100);
    EXPECT_EQ(root->getPy(), 50);
    EXPECT_EQ(root->getRotation(), 1);
    EXPECT_EQ(root->getVisible(), 1.0f);
    EXPECT_EQ(root->getField(), field);

    // Uid and idd are separate names with separate searches: this object has the uid "kid" and the
    // idd "Kid".
    XBGameObject* kid = field->findObjectByIDD("Kid");
    EXPECT_EQ(kid->getXParent(), root);
    EXPECT_THAT(uids(root->getChidren()), ElementsAre("kid"));
    EXPECT_EQ(root->getChildrenCount(), 1);
    EXPECT_EQ(field->findObjectByIDD("Grand")->getXParent(), kid);
    EXPECT_EQ(field->findObjectByUID("nothing"), nullptr);

    engine::Array* group = field->findAllObjectByTag("group");
    // The matches come in registration order: root first, then grandkid.
    ASSERT_EQ(group->count(), 2u);
    EXPECT_EQ(group->objectAtIndex(0), root);
    EXPECT_EQ(group->objectAtIndex(1), field->findObjectByUID("grandkid"));
    // A tag without a match gives an empty array, while the single-object searches give nullptr.
    ASSERT_NE(field->findAllObjectByTag("nothing"), nullptr);
    EXPECT_EQ(field->findAllObjectByTag("nothing")->count(), 0u);

    EXPECT_EQ(field->getSceneAnchor()->x, 10);
    EXPECT_EQ(field->getSceneAnchor()->y, 20);
}

TEST_F(ObjectTest, ScriptParametersSeeTheWholeScene) {
    TestField* field = loadedField("spine_scene.xml");
    Recorder* rootA = recorderOf(field->findObjectByUID("root"));
    ASSERT_NE(rootA, nullptr);
    EXPECT_EQ(nameOf(rootA->getIdd()), "rootA");
    EXPECT_EQ(rootA->params["before"], field->findObjectByUID("root"));
    // The parameter refers to an object that stands last in the scene. This works only because
    // script parameters are read after the objects have been created.
    EXPECT_EQ(rootA->params["after"], field->findObjectByUID("late"));
    EXPECT_EQ(rootA->params.count("unknown"), 0u);
    EXPECT_EQ(rootA->getXObect(), field->findObjectByUID("root"));
    EXPECT_EQ(rootA->getField(), field);
}

TEST_F(ObjectTest, ObjectReferencesResolveWhenParsed) {
    TestField* field = TestField::create();
    XBProperty* property = XBProperty::create();
    // No object has this uid yet, so the property gets the object kind with a null value. A
    // reference is looked up at the moment it is parsed; to pick up an object added later, it is
    // parsed again below.
    XBUtils::extractParam("later", field, property, "object", nullptr);
    EXPECT_EQ(property->kind, XBProperty::KindObject);
    EXPECT_EQ(property->objectValue, nullptr);

    XBGameObject* later = XBGameObject::create();
    later->setUid(engine::String::create("later"));
    field->addObject(later);
    XBUtils::extractParam("later", field, property, "object", nullptr);
    EXPECT_EQ(property->objectValue, later);

    XBGameObject* unnamed = XBGameObject::create();
    unnamed->setUid(engine::String::create("@"));
    field->addObject(unnamed);
    // A missing text is looked up as the uid "@", so an object with that uid answers to an empty
    // reference.
    XBUtils::extractParam(nullptr, field, property, "object", nullptr);
    EXPECT_EQ(property->objectValue, unnamed);

    engine::Array* both = XBUtils::parseArray("later|missing|@", "object", field);
    // References that cannot be found are left out instead of stored as null. The positions
    // therefore shift: "@" is third in the text but sits at index 1.
    ASSERT_EQ(both->count(), 2u);
    EXPECT_EQ(both->objectAtIndex(1), unnamed);
}

TEST_F(ObjectTest, UnknownScriptIsLoggedAndTheRestIsRead) {
    TestField* field = loadedField("spine_scene.xml");
    EXPECT_EQ(log.count("XBGameObject:: script NoSuchScript not found!"), 1u);
    XBGameObject* late = field->findObjectByUID("late");
    // The unknown script takes no slot, so the one after it in the file is found at index 0.
    ASSERT_EQ(late->getScriptCount(), 1);
    EXPECT_EQ(nameOf(late->getScripts().at(0)->getIdd()), "late");
}

TEST_F(ObjectTest, PlainFieldMakesOnlyThePlainScript) {
    XBGameField* field = XBGameField::create();
    XBScriptComponent* plain = field->createScriptByName("XBScriptComponent");
    ASSERT_NE(plain, nullptr);
    // The base field creates only the plain component by name. Recorder is available where the
    // test field's own factory is used.
    EXPECT_EQ(field->createScriptByName("Recorder"), nullptr);
    XBProperty* name = XBProperty::create();
    XBUtils::extractParam("walker", nullptr, name, "string", nullptr);
    EXPECT_TRUE(plain->setPropertyByName("idd", name));
    EXPECT_EQ(nameOf(plain->getIdd()), "walker");
    // False means that the name is unknown to the component; "idd" above is known and returns
    // true.
    EXPECT_FALSE(plain->setPropertyByName("speed", name));
}

TEST_F(ObjectTest, BrokenElementsAreLoggedAndReadAsEmpty) {
    TestField* field = loadedField("broken_objects.xml");
    // Broken elements are still registered in their place. The element without a uid appears as
    // "?", so it can be found and does not disturb the ones after it.
    EXPECT_THAT(uids(field->getObjects()), ElementsAre("untyped", "?", "bare", "noparams", "slider", "knob"));
    EXPECT_TRUE(log.contains("XBGameField: object untyped has no type"));
    EXPECT_TRUE(log.contains("XBGameField: object untyped has no subobjects"));
    EXPECT_TRUE(log.contains("XBGameField: object element without uid"));
    EXPECT_TRUE(log.contains("XBGameObject:: object bare has no components"));
    EXPECT_TRUE(log.contains("XBGameObject:: object noparams has no params"));
    EXPECT_TRUE(log.contains("XBGameObject:: display of untyped has no assetName"));
    EXPECT_TRUE(log.contains("XBGameObject:: script without a name in untyped"));
    EXPECT_EQ(log.count("XBGameField: unknown factoryName XBSlider function:"), 1u);

    XBGameObject* untyped = field->findObjectByUID("untyped");
    // A display without an asset name is still created and keeps the other values it was given,
    // such as layer 2.
    ASSERT_NE(untyped->getMDisplay(), nullptr);
    EXPECT_EQ(untyped->getMDisplay()->getLayer(), 2);
    EXPECT_EQ(untyped->getScriptCount(), 0);
    EXPECT_EQ(nameOf(field->findObjectByIDD("NoUid")->getUid()), "?");
    XBGameObject* slider = field->findObjectByUID("slider");
    // An unknown factory name falls back to a plain XBGameObject. Comparing typeid rules out a
    // derived class, and the child below shows that the rest of the element is still read.
    EXPECT_EQ(typeid(*slider), typeid(XBGameObject));
    EXPECT_THAT(uids(slider->getChidren()), ElementsAre("knob"));
}

struct BadFileCase {
    // The file to load, and the text that exactly one log line has to contain. For the unparsable
    // file the text stops where the details of the parse error begin.
    const char* file;
    const char* line;
};

TEST_F(ObjectTest, UnreadableSceneIsOneLineAndTheFieldStaysUsable) {
    // /dev/zero can be opened but delivers bytes without end, so it has to be refused by its file
    // kind and not read until it stops.
    const BadFileCase cases[] = {
        {"missing.xml", "XBGameField: file missing.xml not found"},
        {"unparsable.xml", "XBGameField: cannot parse unparsable.xml: "},
        {"/dev/zero", "XBGameField: cannot read /dev/zero: not a regular file"},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.file);
        // The log spans the whole test; without clearing, the lines of an earlier file would count
        // for this one.
        log.clear();
        TestField* field = loadedField(c.file);
        EXPECT_TRUE(field->getObjects().empty());
        EXPECT_EQ(log.count(c.line), 1u);
        EXPECT_FALSE(log.contains("creating objects"));
        // The same field loads a good scene after the failure. Exactly four objects show that the
        // failed attempt left nothing behind.
        field->loadSceneWithFile(std::string("spine_scene.xml"));
        EXPECT_EQ(field->getObjects().size(), 4u);
    }
}

// --- Parameters of the object itself ---

struct PropertyCase {
    // The first three fields are the input to extractParam. The ones after them are the result of
    // setPropertyByName and the state expected of a new object afterwards.
    const char* name;
    const char* type;
    const char* text;
    // Tells whether the name is known, not whether the value could be used: px given as a string
    // returns true and leaves px at 0.
    bool known;
    float px, rotation, visible;
    bool displayParenting;
};

TEST_F(ObjectTest, SetPropertyByNameReadsEachKind) {
    // Numeric kinds convert to one another for px and rotation. The flags count a value other than
    // zero as set, so 0.5 makes visible 1 and 0.1 turns displayParenting on. A point is not a
    // usable kind for visible and leaves it at 0.
    const PropertyCase cases[] = {
        {"px", "number", "12.5", true, 12.5f, 0, 0, false},
        {"px", "boolean", "1", true, 1, 0, 0, false},
        {"px", "int", "-4", true, -4, 0, 0, false},
        {"px", "string", "9", true, 0, 0, 0, false},
        {"rotation", "boolean", "1", true, 0, 1, 0, false},
        {"rotation", "number", "-90.5", true, 0, -90.5f, 0, false},
        {"visible", "number", "0.5", true, 0, 0, 1, false},
        {"visible", "int", "0", true, 0, 0, 0, false},
        {"visible", "boolean", "1", true, 0, 0, 1, false},
        {"visible", "point", "1,1", true, 0, 0, 0, false},
        {"displayParenting", "number", "0.1", true, 0, 0, 0, true},
        {"displayParenting", "int", "0", true, 0, 0, 0, false},
        {"speed", "number", "3", false, 0, 0, 0, false},
    };
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.type + " " + c.text);
        // A new object for each row starts with zeros and false, so a value cannot carry over from
        // the row before.
        XBGameObject* object = XBGameObject::create();
        XBProperty* property = XBProperty::create();
        XBUtils::extractParam(c.text, nullptr, property, c.type, nullptr);
        EXPECT_EQ(object->setPropertyByName(c.name, property), c.known);
        EXPECT_FLOAT_EQ(object->px(), c.px);
        EXPECT_FLOAT_EQ(object->getRotation(), c.rotation);
        EXPECT_FLOAT_EQ(object->getVisible(), c.visible);
        EXPECT_EQ(object->getDisplayParenting(), c.displayParenting);
    }
}

TEST_F(ObjectTest, IdentifiersTakeStringsOnly) {
    XBGameObject* object = XBGameObject::create();
    XBProperty* property = XBProperty::create();
    XBUtils::extractParam("Hero", nullptr, property, "string", nullptr);
    EXPECT_TRUE(object->setPropertyByName("idd", property));
    EXPECT_EQ(nameOf(object->getIdd()), "Hero");
    XBUtils::extractParam("3", nullptr, property, "int", nullptr);
    EXPECT_TRUE(object->setPropertyByName("idd", property));
    // A value of the wrong kind clears the identifier; the earlier "Hero" is not kept.
    EXPECT_EQ(object->getIdd(), nullptr);
}

// --- Displays ---

TEST_F(ObjectTest, DisplaysGoToTheLayerTheirValueSelects) {
    TestField* field = TestField::create();
    // The scale is set before loading, because the displays are placed while the scene is read.
    field->setWorldScale(1.3f);
    field->loadSceneWithFile(std::string("display_layers.xml"));
    XBScreen* screen = field->getScreen();
    EXPECT_EQ(screen->getParent(), field);

    XBMovicDisplay* world = field->findObjectByUID("world")->getMDisplay();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->getParent(), screen->getGameLayer());
    EXPECT_EQ(world->getZOrder(), 5);
    // Displays in the game layer are multiplied by the world scale: the object stands at (100,
    // 50), and 1.3 puts its display at (130, 65).
    EXPECT_FLOAT_EQ(world->getPositionX(), 130);
    EXPECT_FLOAT_EQ(world->getPositionY(), 65);
    EXPECT_EQ(world->getMainDisplayName(), "crate");
    EXPECT_TRUE(world->isAnimation());

    XBMovicDisplay* hud = field->findObjectByUID("hud")->getMDisplay();
    EXPECT_EQ(hud->getParent(), screen->getTopLayer());
    // The top layer ignores the world scale, so the same kind of position stays at (100, 50).
    EXPECT_FLOAT_EQ(hud->getPositionX(), 100);
    EXPECT_FLOAT_EQ(hud->getPositionY(), 50);

    XBMovicDisplay* backdrop = field->findObjectByUID("backdrop")->getMDisplay();
    EXPECT_EQ(backdrop->getParent(), screen->getBottomLayer());
    EXPECT_FLOAT_EQ(backdrop->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(backdrop->getScaleY(), 3);

    // The z-orders fix the drawing order: backdrop first, then the game, then the interface above
    // both.
    EXPECT_EQ(screen->getBottomLayer()->getZOrder(), 0);
    EXPECT_EQ(screen->getGameLayer()->getZOrder(), 1);
    EXPECT_EQ(screen->getTopLayer()->getZOrder(), 2);
}

TEST_F(ObjectTest, AssetNamingAnAnimationIsShownAsAStill) {
    // The animation has to be in the cache before loading, since that is when the display looks up
    // its asset name. It is removed right after loading so that the shared cache does not affect
    // other tests.
    engine::AnimationCache::shared().addAnimation(engine::Animation::create({}, 0.04f), "sky");
    TestField* field = loadedField("display_layers.xml");
    engine::AnimationCache::shared().removeAnimationByName("sky");
    // The flag was settled during loading and stays false although the animation is gone by now.
    // The asset of the other object names no cached animation, and there the flag is true.
    EXPECT_FALSE(field->findObjectByUID("backdrop")->getMDisplay()->isAnimation());
    EXPECT_TRUE(field->findObjectByUID("world")->getMDisplay()->isAnimation());
    EXPECT_EQ(field->getSceneAnchor()->x, 0);
    EXPECT_EQ(field->getSceneAnchor()->y, 0);
}

TEST_F(ObjectTest, InterfaceDisplaysUseTheInterfaceScales) {
    TestField* field = loadedField("display_layers.xml");
    field->setInterfaceScale(2, 0.5f);
    XBGameObject* hud = field->findObjectByUID("hud");
    // The scales take effect when the position is next set: 10 * 2 gives 20 across and 40 * 0.5
    // gives 20 up. The two axes have separate factors.
    hud->setPosition(10, 40);
    EXPECT_FLOAT_EQ(hud->getMDisplay()->getPositionX(), 20);
    EXPECT_FLOAT_EQ(hud->getMDisplay()->getPositionY(), 20);
}

TEST_F(ObjectTest, DisplayThatDoesNotFollowKeepsItsPlace) {
    TestField* field = loadedField("display_layers.xml");
    XBGameObject* world = field->findObjectByUID("world");
    // With following switched off, the object moves to (7, 8) while its display stays at 100.
    // Setting px alone still changes the object too.
    world->getMDisplay()->setSyncWithObject(false);
    world->setPosition(7, 8);
    EXPECT_EQ(world->px(), 7);
    EXPECT_EQ(world->py(), 8);
    EXPECT_FLOAT_EQ(world->getMDisplay()->getPositionX(), 100);
    world->setPx(1);
    EXPECT_EQ(world->px(), 1);
}

TEST_F(ObjectTest, StartPlacesAndTurnsTheDisplay) {
    TestField* field = loadedField("spine_scene.xml");
    XBGameObject* root = field->findObjectByUID("root");
    // Moves the display away from its object, so that the values below can only come from the
    // start putting it back.
    root->getMDisplay()->setPosition(0, 0);
    run(field);
    EXPECT_FLOAT_EQ(root->getMDisplay()->getPositionX(), 100);
    EXPECT_FLOAT_EQ(root->getMDisplay()->getRotation(), 1);
    EXPECT_FLOAT_EQ(root->getMDisplay()->getScaleX(), 2);
    EXPECT_EQ(recorderOf(root)->seenDisplay(), root->getMDisplay());
}

TEST_F(ObjectTest, ChildDisplaysMoveUnderTheParentDisplay) {
    TestField* field = loadedField("display_layers.xml");
    XBGameObject* window = field->findObjectByUID("hud");
    XBGameObject* icon = field->findObjectByUID("world");
    window->addXObject(icon);
    icon->setPosition(130, 65);
    // addXObject links only the objects; this call moves the displays. The child's position
    // becomes relative to the parent's, (130, 65) minus (100, 50) giving (30, 15), and its z-order
    // of 5 is kept.
    window->addChildrenDisplaysToParent();
    XBMovicDisplay* iconDisplay = icon->getMDisplay();
    EXPECT_EQ(iconDisplay->getParent(), window->getMDisplay());
    EXPECT_EQ(iconDisplay->getZOrder(), 5);
    EXPECT_FLOAT_EQ(iconDisplay->getPositionX(), 30);
    EXPECT_FLOAT_EQ(iconDisplay->getPositionY(), 15);

    // Only the displays of the children change; the window's own display stays fully opaque at
    // 255.
    window->setChildrenOpacity(40);
    EXPECT_EQ(iconDisplay->getOpacity(), 40);
    EXPECT_EQ(window->getMDisplay()->getOpacity(), 255);
}

// --- The tree ---

TEST_F(ObjectTest, SubObjectSearchIsDepthFirstPreOrder) {
    XBGameObject* root = XBGameObject::create();
    // Builds an object whose idd is set only when one is given, so that the search also has to
    // pass through an unnamed object.
    auto child = [](const char* idd) {
        XBGameObject* object = XBGameObject::create();
        if (idd) object->setIdd(engine::String::create(idd));
        return object;
    };
    XBGameObject* first = child(nullptr);
    XBGameObject* deep = child("target");
    XBGameObject* second = child("target");
    root->addXObject(first);
    first->addXObject(deep);
    root->addXObject(second);
    // Both deep and second match. The search finishes the branch of first before it looks at
    // second, so the deeper object wins although second is nearer to the root.
    EXPECT_EQ(root->findSubObject("target"), deep);
    EXPECT_EQ(root->findSubObjectID("target"), deep);
    EXPECT_EQ(root->findSubObject("nothing"), nullptr);

    // Removing first takes its whole branch out of the search, which leaves second as the only
    // match.
    root->removeXChild(first);
    EXPECT_EQ(first->getXParent(), nullptr);
    EXPECT_EQ(root->findSubObject("target"), second);
    EXPECT_EQ(root->getChildrenCount(), 1);
}

// --- Scripts ---

TEST_F(ObjectTest, ScriptsGetEveryEventInOrder) {
    TestField* field = loadedField("spine_scene.xml");
    // Scripts are named by their "idd" parameter, which comes after doInit.
    EXPECT_THAT(events(),
                ElementsAre("?:doInit", "rootA:param idd", "rootA:param doUpdate", "rootA:param before",
                            "rootA:param after", "?:doInit", "rootB:param idd", "?:doInit", "kid:param idd",
                            "kid:param doUpdate", "?:doInit", "grand:param idd", "?:doInit", "late:param idd",
                            "late:param doUpdate"));
    events().clear();
    run(field);
    // Takes the first 13 events and needs at least that many. Each object's scripts start before
    // the field reports the object as created, and the first frames begin only after the last
    // object has started.
    std::vector<std::string> start(events().begin(), events().begin() + 13);
    EXPECT_THAT(start, ElementsAre("rootA:start", "rootB:start", "field:created root", "kid:start",
                                   "field:created kid", "grand:start", "field:created grandkid", "late:start",
                                   "field:created late", "rootA:firstFrame", "rootB:firstFrame",
                                   "kid:firstFrame", "grand:firstFrame"));
    EXPECT_TRUE(field->isStarted());
    EXPECT_TRUE(field->isTouchEnabled());
    EXPECT_TRUE(log.contains("field start:"));

    events().clear();
    // One step sends one frame event to each object that asks for updates, in registration order.
    headless->step(1);
    // Updates are asked for per object: grand's does not ask.
    EXPECT_THAT(events(), ElementsAre("rootA:frame", "rootB:frame", "kid:frame", "late:frame"));
}

TEST_F(ObjectTest, ScriptsAddedAfterTheStartAreStartedAtOnce) {
    TestField* field = loadedField("spine_scene.xml");
    run(field);
    XBGameObject* late = field->findObjectByUID("late");
    events().clear();

    Recorder* added = Recorder::create();
    added->setIdd(engine::String::create("added"));
    // createScript2 attaches a ready-made script and returns it. It runs doInit and then start at
    // once, because the field's own start is already over.
    EXPECT_EQ(late->createScript2(added), added);
    EXPECT_THAT(events(), ElementsAre("added:doInit", "added:start"));
    EXPECT_EQ(added->getXObect(), late);
    EXPECT_EQ(late->getScriptCount(), 2);

    events().clear();
    // Here the script is created by name, so it has no idd and its events carry "?".
    XBScriptComponent* byName = late->createScript("Recorder");
    ASSERT_NE(byName, nullptr);
    EXPECT_THAT(events(), ElementsAre("?:doInit", "?:start"));
    // An unknown name gives nullptr and attaches nothing, so the count stays at 3.
    EXPECT_EQ(late->createScript("Nothing"), nullptr);
    EXPECT_EQ(late->getScriptCount(), 3);

    events().clear();
    headless->step(1);
    EXPECT_THAT(eventsStartingWith("added:"), ElementsAre("added:frame"));
}

TEST_F(ObjectTest, RemovedScriptHearsNothingMore) {
    XBGameObject* object = XBGameObject::create();
    Recorder* a = Recorder::create();
    Recorder* b = Recorder::create();
    Recorder* c = Recorder::create();
    a->setIdd(engine::String::create("a"));
    b->setIdd(engine::String::create("b"));
    c->setIdd(engine::String::create("c"));
    for (Recorder* script : {a, b, c})
        object->createScript2(script);
    object->removeScript(b);
    // Removing the script a second time must change nothing; the two others stay attached.
    object->removeScript(b);
    events().clear();
    // The frame time is passed as a non-const reference, so it needs a variable and cannot be
    // written as a literal in the call.
    float dt = 0.01f;
    object->onEnterFrame(dt);
    object->firstFrame();
    EXPECT_THAT(events(), ElementsAre("a:frame", "c:frame", "a:firstFrame", "c:firstFrame"));
    EXPECT_EQ(object->getScriptCount(), 2);
}

// Leaves its object at its first frame, taking a new script on instead.
class Quitter : public Recorder {
  public:
    static Quitter* create() { return engine::autoreleased(new Quitter()); }
    void onEnterFrame(float& dt) override {
        Recorder::onEnterFrame(dt);
        // The owner is kept in a local because this script has already left it by the time the
        // successor is attached.
        XBGameObject* owner = object;
        owner->removeScript(this);
        // The successor is a plain Recorder and not another Quitter, so the replacement happens
        // only once.
        Recorder* successor = Recorder::create();
        successor->setIdd(engine::String::create("successor"));
        owner->createScript2(successor);
    }
};

TEST_F(ObjectTest, ScriptLeavingDuringAnEventCostsTheOthersNothing) {
    XBGameObject* object = XBGameObject::create();
    Quitter* quitter = Quitter::create();
    quitter->setIdd(engine::String::create("quitter"));
    Recorder* next = Recorder::create();
    next->setIdd(engine::String::create("next"));
    object->createScript2(quitter);
    object->createScript2(next);
    events().clear();
    float dt = 0.01f;
    // The quitter leaves while the scripts are being called, which moves next to the front of the
    // list. An index that simply advanced would skip it, yet it has to hear this frame.
    object->onEnterFrame(dt);
    // The successor joined during the event: it is started, and hears the
    // next event.
    EXPECT_THAT(events(), ElementsAre("quitter:frame", "successor:doInit", "successor:start", "next:frame"));
    events().clear();
    // The successor was attached last, so from this event on it is called after next.
    object->onEnterFrame(dt);
    EXPECT_THAT(events(), ElementsAre("next:frame", "successor:frame"));
}

// Adds a helper script when it starts, as the hero adds its display.
class Starter : public Recorder {
  public:
    // Hands out an autoreleased object like the other create functions, so the caller does not
    // delete it.
    static Starter* create() { return engine::autoreleased(new Starter()); }
    void onStart() override {
        Recorder::onStart();
        if (!armed) return;
        // Cleared before the helper is attached, so a later start does not add a second one.
        armed = false;
        Recorder* helper = Recorder::create();
        helper->setIdd(engine::String::create("helper"));
        object->createScript2(helper);
    }
    // Set once the starter is attached: createScript2 starts it too.
    bool armed = false;
};

// The start and the contacts go to the scripts present when they began,
// whether the object had one script or several.
TEST_F(ObjectTest, ScriptAddedDuringAStartIsStartedOnceAndHearsTheNextEvent) {
    // Runs once with a single script and once with two, because the rule must hold for both sizes
    // of the list.
    for (bool alone : {true, false}) {
        XBGameObject* object = XBGameObject::create();
        Starter* starter = Starter::create();
        starter->setIdd(engine::String::create("starter"));
        object->createScript2(starter);
        if (!alone) object->createScript2(Recorder::create());
        // Armed only now: createScript2 above already ran onStart, which would have added the
        // helper too early.
        starter->armed = true;
        events().clear();
        object->onStart();
        // The helper is started by being attached. The start event that is still running must not
        // reach it as well, or "helper:start" would appear twice.
        EXPECT_EQ(eventsStartingWith("helper:"), std::vector<std::string>({"helper:doInit", "helper:start"}))
            << alone;
        events().clear();
        object->firstFrame();
        EXPECT_EQ(eventsStartingWith("helper:"), std::vector<std::string>({"helper:firstFrame"})) << alone;
    }
}

TEST_F(ObjectTest, CommandsNeedTheGateConsoleCommandsDoNot) {
    XBGameObject* object = XBGameObject::create();
    Recorder* script = Recorder::create();
    script->setIdd(engine::String::create("s"));
    object->createScript2(script);
    events().clear();
    // The object does not accept commands yet, so "open" is dropped and not kept for later. The
    // console command gets through without the gate, and "close" arrives once the gate is open.
    object->executeCommand("open", nullptr);
    object->onConsoleCommand(nullptr, "help", nullptr);
    object->setReceiveCommands(true);
    object->executeCommand("close", nullptr);
    EXPECT_THAT(events(), ElementsAre("s:console help", "s:command close"));
}

TEST_F(ObjectTest, ExactClassAgainstSimilarClass) {
    XBGameObject* object = XBGameObject::create();
    XBScriptComponent* plain = XBScriptComponent::create();
    LoudRecorder* loud = LoudRecorder::create();
    Recorder* recorder = Recorder::create();
    object->createScript2(plain);
    object->createScript2(loud);
    object->createScript2(recorder);

    // The exact search passes over loud, which was attached earlier but has a derived type. The
    // similar search takes the first script that is or inherits from the class, and so stops at
    // loud.
    EXPECT_EQ(object->componentByClass<Recorder>(), recorder);
    EXPECT_EQ(object->componentBySimilarClass<Recorder>(), loud);
    EXPECT_EQ(object->componentByClass<LoudRecorder>(), loud);
    EXPECT_EQ(object->componentByClass<XBScriptComponent>(), plain);
    EXPECT_EQ(object->componentBySimilarClass<XBScriptComponent>(), plain);
    // The string versions compare with the name that typeid gives, not with the class name as
    // written in the source, so "Recorder" matches nothing.
    EXPECT_EQ(object->componentByClass("Recorder"), nullptr);
    EXPECT_EQ(object->componentBySimilarClass("junk"), nullptr);
    EXPECT_TRUE(loud->inheritsFrom(typeid(XBScriptComponent).name()));
    // The relation runs one way: a derived script inherits from the plain component but not the
    // reverse.
    EXPECT_FALSE(plain->inheritsFrom(typeid(Recorder).name()));
}

TEST_F(ObjectTest, ContactsReachTheObjectsThatListen) {
    XBGameField* field = XBGameField::create();
    XBGameObject* a = XBGameObject::create();
    XBGameObject* b = XBGameObject::create();
    a->setUid(engine::String::create("a"));
    b->setUid(engine::String::create("b"));
    Recorder* aScript = Recorder::create();
    Recorder* bScript = Recorder::create();
    aScript->setIdd(engine::String::create("a"));
    bScript->setIdd(engine::String::create("b"));
    a->createScript2(aScript);
    b->createScript2(bScript);
    std::vector<std::string> callbacks;
    // The callback receives the object it was set on, so the recorded uid shows whose callback
    // ran.
    b->setContactCallback([&](XBGameObject* self, b2Contact*) { callbacks.push_back(uidOf(self)); });
    // The two switches are independent: b listens for contacts beginning and ending, a only for
    // the solve steps.
    b->setListenContacts(true);
    a->setListenSolve(true);
    events().clear();

    field->beginContact(a, b, nullptr);
    field->endContact(a, b, nullptr);
    field->onPreSolve(a, b, nullptr, nullptr);
    // The objects are passed in the opposite order here, and a still hears the event with b as the
    // other one. What decides is who listens, not the position in the call.
    field->onPostSolve(b, a, nullptr, nullptr);
    EXPECT_THAT(events(), ElementsAre("b:begin a", "b:end a", "a:preSolve b", "a:postSolve b"));
    // One entry after both a begin and an end shows that the callback does not run for each of
    // them.
    EXPECT_THAT(callbacks, ElementsAre("b"));

    // Clearing removes only the callback; b still listens, and the next contact leaves the list of
    // callbacks at one entry.
    b->clearContactCallback();
    field->beginContact(b, a, nullptr);
    EXPECT_EQ(callbacks.size(), 1u);
}

TEST_F(ObjectTest, PhysicsComponentsNeedPhysics) {
    // This scene lies in another fixture folder, so the search path is changed before loading.
    engine::FileUtils::shared().setSearchPaths({WUMPO_FIXTURES "/vorn"});
    TestField* field = loadedField("physics_in_menu.xml");
    // The object itself is kept when its body and shape are skipped; each skipped component has
    // its own log line.
    ASSERT_EQ(field->getObjects().size(), 1u);
    EXPECT_EQ(field->getPhysics(), nullptr);
    EXPECT_EQ(field->getObjects().at(0)->getxBody(), nullptr);
    EXPECT_TRUE(log.contains("XBGameObject:: rigidbody of ball skipped: the field has no physics"));
    EXPECT_TRUE(log.contains("XBGameObject:: shape of ball skipped: the field has no physics"));
}

// --- Sounds ---

class SoundTest : public ObjectTest {
  protected:
    void SetUp() override {
        ObjectTest::SetUp();
        auto backend = std::make_unique<engine::RecordingAudioEngine>();
        // Taken before the move, since the unique_ptr is empty once the engine slot owns the
        // backend.
        audio = backend.get();
        engine::AudioEngine::install(std::move(backend));
    }
    void TearDown() override {
        // Releases the recording engine, so the audio pointer must not be used after this line.
        engine::AudioEngine::install(nullptr);
        ObjectTest::TearDown();
    }
    engine::RecordingAudioEngine* audio = nullptr;
};

TEST_F(SoundTest, EffectsAppendTheExtensionToNamesOfAnyLength) {
    XBGameField* field = XBGameField::create();
    // 200 characters make sure that the extension is appended to the full name and not to a
    // shortened one.
    std::string longName(200, 'x');
    field->playEffect("jump");
    field->playLoopEffect(longName.c_str());
    auto plays = audio->callsTo("playEffect");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].path, "jump.mp3");
    EXPECT_EQ(plays[0].number, 0);
    EXPECT_EQ(plays[1].path, longName + ".mp3");
    // The number tells the two calls apart: 1 for the looping effect and 0 for the one played
    // once.
    EXPECT_EQ(plays[1].number, 1);
    stopEffect(7);
    auto stops = audio->callsTo("stopEffect");
    ASSERT_EQ(stops.size(), 1u);
    // For a stop, the number holds the id of the effect, passed on unchanged.
    EXPECT_EQ(stops[0].number, 7);
}

} // namespace
