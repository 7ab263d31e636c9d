/*
 * Checks how property lists become engine values, what is kept and logged when a list is
 * malformed, and how the file name lookup is filled from one. Well-formed input comes from a
 * fixture file, while the faulty lists are parsed from strings or written to the test's temp
 * folder. A log capture around each faulty input shows that one bad list costs one log line.
 */
#include <string>

#include "AssetTest.h"
#include "engine/assets/Plist.h"
#include "engine/core/Array.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Log.h"
#include "engine/core/Values.h"

using namespace engine;

namespace {

using PlistTest = AssetTest;

const std::string kFixtures = std::string(WUMPO_FIXTURES) + "/pictures/";

TEST_F(PlistTest, ReadsEveryValueKindIntoEngineValues) {
    LogCapture capture;
    Dictionary* root = dictionaryFromPlistFile(kFixtures + "values.plist");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(capture.lines().empty());
    // White space around the text belongs to the value and is not trimmed.
    EXPECT_EQ(root->valueForKey("text")->str(), "  spaced  ");
    EXPECT_EQ(root->valueForKey("empty")->str(), "");
    // The casts name the engine class that each element must have become, not just a value that
    // reads the same.
    EXPECT_EQ(dynamic_cast<Integer*>(root->objectForKey("count"))->getValue(), -42);
    // The largest signed 32-bit number.
    EXPECT_EQ(dynamic_cast<Integer*>(root->objectForKey("big"))->getValue(), 2147483647);
    EXPECT_FLOAT_EQ(dynamic_cast<Float*>(root->objectForKey("ratio"))->getValue(), 2.5f);
    EXPECT_TRUE(dynamic_cast<Bool*>(root->objectForKey("yes"))->getValue());
    EXPECT_FALSE(dynamic_cast<Bool*>(root->objectForKey("no"))->getValue());
    // A date is kept as the text it was written as.
    EXPECT_EQ(root->valueForKey("when")->str(), "2026-12-23T10:00:00Z");
    EXPECT_EQ(root->valueForKey("entity")->str(), "a & b");
    Array* list = root->arrayForKey("list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3u);
    EXPECT_EQ(dynamic_cast<Integer*>(list->objectAtIndex(0))->getValue(), 1);
    EXPECT_EQ(dynamic_cast<Dictionary*>(list->objectAtIndex(1))->valueForKey("inner")->str(), "deep");
    EXPECT_TRUE(dynamic_cast<Array*>(list->objectAtIndex(2))->empty());
    // Keys keep the file's order.
    EXPECT_EQ(root->begin()->first, "text");
}

// One faulty list: a label for failure messages, the text to parse, a piece of the log line it
// must cause and what is left of it.
struct MalformedCase {
    const char* what;
    const char* text;
    const char* fault;
    std::size_t keptKeys; // of the root dict; npos: no root value
};

TEST_F(PlistTest, MalformedListsAreOneLogLineAndKeepWhatCanBeRead) {
    // The largest std::size_t, which no real key count reaches, so it can stand for having no root
    // at all.
    const std::size_t none = static_cast<std::size_t>(-1);
    // A fault costs only its own entry: in the first case a is kept and b, which has no value, is
    // dropped, leaving 1 key. With several faults a and b hold unknown elements and c has no
    // value, so the line reports the first fault, counts 2 more, and 0 keys remain.
    const MalformedCase cases[] = {
        {"key without value", "<plist><dict><key>a</key><integer>1</integer><key>b</key></dict></plist>",
         "key \"b\" has no value", 1},
        {"value without key", "<plist><dict><integer>1</integer><key>a</key><true/></dict></plist>",
         "a <integer> without a key", 1},
        {"unknown element", "<plist><dict><key>a</key><blob/><key>b</key><false/></dict></plist>",
         "unknown element <blob>", 1},
        {"several faults", "<plist><dict><key>a</key><blob/><key>b</key><blob/><key>c</key></dict></plist>",
         "(and 2 more faults)", 0},
        {"not a plist", "<dict><key>a</key><true/></dict>", "the root element is not <plist>", none},
        {"no value", "<plist/>", "the plist holds no value", none},
        {"bad xml", "<plist><dict><key>a</dict></plist>", "Error", none},
    };
    for (const MalformedCase& malformed : cases) {
        SCOPED_TRACE(malformed.what);
        // A new capture for each case, so the count of one line is not mixed with the lines of
        // other cases.
        LogCapture capture;
        // Casting a null pointer gives null, so a list without a root passes through here as well.
        auto* root = dynamic_cast<Dictionary*>(parsePlist(malformed.text, "bad.plist"));
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains("bad.plist")) << capture.lines()[0];
        EXPECT_TRUE(capture.contains(malformed.fault)) << capture.lines()[0];
        if (malformed.keptKeys == none) {
            EXPECT_EQ(root, nullptr);
        } else {
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(root->count(), malformed.keptKeys);
        }
    }
}

TEST_F(PlistTest, FileWhoseRootIsNotADictIsLogged) {
    write("list.plist", "<plist><array/></plist>");
    write("empty.plist", "");
    // The three ways to have no dictionary, a root of another kind, a file without content and no
    // file, must each give null and one line that names the file.
    for (const char* name : {"list.plist", "empty.plist", "missing.plist"}) {
        LogCapture capture;
        EXPECT_EQ(dictionaryFromPlistFile(name), nullptr);
        EXPECT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains(name));
    }
}

TEST_F(PlistTest, FilenameLookupComesFromAPlist) {
    write("shipped.ttf", "font");
    // The odd entry maps to a number, not a name; it must not keep the good entry beside it from
    // being loaded.
    write("lookup.plist", "<plist><dict><key>filenames</key><dict>"
                          "<key>Marker Felt.ttf</key><string>shipped.ttf</string>"
                          "<key>odd</key><integer>3</integer></dict></dict></plist>");
    FileUtils& files = FileUtils::shared();
    files.loadFilenameLookupDictionaryFromFile("lookup.plist");
    EXPECT_EQ(files.getFileData("Marker Felt.ttf"), "font");

    write("nofilenames.plist", "<plist><dict><key>other</key><dict/></dict></plist>");
    LogCapture capture;
    files.loadFilenameLookupDictionaryFromFile("nofilenames.plist");
    EXPECT_TRUE(capture.contains("has no \"filenames\" dictionary"));
    EXPECT_EQ(files.getFileData("Marker Felt.ttf"), "font"); // the lookup in force stays
}

} // namespace
