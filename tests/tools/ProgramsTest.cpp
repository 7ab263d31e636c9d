// The shipped programs, run as a developer runs them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "fixtures/pictures/PictureWriter.h"

namespace {

// What run() hands back. Neither field has a value of its own, so both returns fill the two in
// this order; -1 means the command did not start or did not exit normally.
struct ProgramRun {
    int exitCode;
    std::string out;
};

// Runs a command line with standard error dropped and returns what it printed.
ProgramRun run(const std::string& command) {
    // The redirection added here applies to the end of the command line. A test that wants the
    // error text groups its command as "(... 2>&1)": the inner redirection is then the one that
    // counts for the program. pclose as the deleter closes the stream if an append throws.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>/dev/null").c_str(), "r"), pclose);
    // popen gives null when no pipe or process can be made. A program that does not exist still
    // gives a stream, and the shell then exits with 127.
    if (!pipe) return {-1, ""};
    std::string out;
    std::array<char, 4096> chunk;
    // Reading goes on until fread returns 0, before the pipe is closed. Closing earlier could end
    // a program that is still writing and spoil its exit code.
    while (std::size_t n = fread(chunk.data(), 1, chunk.size(), pipe.get()))
        out.append(chunk.data(), n);
    // release() takes the stream from the pointer first, or the deleter would close it a second
    // time. This pclose is the one whose wait status is needed.
    int status = pclose(pipe.release());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// The first object with the uid, or null. The pointer leads into doc, so doc has to outlive it,
// and the const lookups need "objects" and the "uid" of the objects passed over to be present.
const nlohmann::json* objectWithUid(const nlohmann::json& doc, const std::string& uid) {
    for (const auto& object : doc["objects"])
        if (object["uid"] == uid) return &object;
    return nullptr;
}

// The first two numbers of --prefab come back as the px and py of the prefab's root, and the frame
// count is reported as asked for.
TEST(InspectorTest, SceneWithAPrefabPlacedAfterFramesRun) {
    std::string fixtures = WUMPO_FIXTURES "/vorn";
    ProgramRun result = run(std::string(WUMPO_INSPECT_BIN) + " spine_scene.xml --data " + fixtures +
                            " --prefabs prefabs_a.xml --frames 3 --prefab Crate:100:50:1");
    ASSERT_EQ(result.exitCode, 0);
    // With exceptions turned off, text that is not JSON gives a discarded value, and the next
    // assertion can then print what the program wrote.
    nlohmann::json doc = nlohmann::json::parse(result.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << result.out;
    EXPECT_EQ(doc["frames"], 3);
    const nlohmann::json* crate = objectWithUid(doc, "crate");
    const nlohmann::json* lid = objectWithUid(doc, "lid");
    // Both pointers are followed below, so a missing object has to stop the test here.
    ASSERT_TRUE(crate && lid);
    // The prefab's root goes to the point given, its sub-objects move with it.
    EXPECT_EQ((*crate)["idd"], "CrateFromA");
    EXPECT_EQ((*crate)["px"], 100.0);
    EXPECT_EQ((*crate)["py"], 50.0);
    EXPECT_EQ((*lid)["parent"], "crate");
    // Equality with a one-name array also says that the crate has no other child.
    EXPECT_EQ((*crate)["children"], nlohmann::json::array({"lid"}));
    for (const char* key : {"uid", "idd", "tag", "alias", "class", "rotation", "visible", "flags", "scripts"})
        EXPECT_TRUE(crate->contains(key)) << key;
}

// A scene that cannot be found still yields a readable report, with no objects and the file's name
// in its log. A malformed --touch is a different matter: there the exit code must be nonzero.
TEST(InspectorTest, BadInputIsReported) {
    ProgramRun missing = run(std::string(WUMPO_INSPECT_BIN) + " no-such-scene.xml");
    nlohmann::json doc = nlohmann::json::parse(missing.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    EXPECT_TRUE(doc["objects"].empty());
    // The log is turned back into text, so the search does not depend on how its entries are laid
    // out.
    EXPECT_NE(doc["log"].dump().find("no-such-scene.xml"), std::string::npos);

    ProgramRun badTouch = run(std::string(WUMPO_INSPECT_BIN) + " x.xml --touch sideways:1:2:3");
    EXPECT_NE(badTouch.exitCode, 0);
}

// The same level is inspected with and without --physics: the flag fills "body" and "joints", and
// without it they are null and empty.
TEST(InspectorTest, PhysicsShowsBodiesAndJoints) {
    ProgramRun result =
        run(std::string(WUMPO_INSPECT_BIN) + " " WUMPO_FIXTURES "/physics/shapes_and_joints.xml --physics");
    ASSERT_EQ(result.exitCode, 0);
    nlohmann::json doc = nlohmann::json::parse(result.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << result.out;
    const nlohmann::json* crate = objectWithUid(doc, "crate");
    ASSERT_TRUE(crate);
    const nlohmann::json& body = (*crate)["body"];
    EXPECT_EQ(body["type"], "dynamic");
    EXPECT_FLOAT_EQ(body["y"].get<float>(), 3.0f);
    ASSERT_EQ(body["fixtures"].size(), 2u);
    EXPECT_EQ(body["fixtures"][0]["shape"], "polygon");
    EXPECT_EQ(body["fixtures"][1]["shape"], "circle");
    EXPECT_EQ(body["fixtures"][1]["idd"], "lid");
    EXPECT_EQ(body["fixtures"][1]["sensor"], true);
    // Collecting the types first lets one comparison check their number and their order, including
    // the two distance joints at places 2 and 5.
    std::vector<std::string> types;
    for (const auto& joint : doc["joints"])
        types.push_back(joint["type"]);
    EXPECT_EQ(types,
              (std::vector<std::string>{"weld", "revolute", "distance", "prismatic", "pulley", "distance"}));
    EXPECT_EQ(doc["joints"][1]["bodyB"], "ground");

    ProgramRun plain =
        run(std::string(WUMPO_INSPECT_BIN) + " " WUMPO_FIXTURES "/physics/shapes_and_joints.xml");
    nlohmann::json withoutPhysics = nlohmann::json::parse(plain.out, nullptr, false);
    ASSERT_FALSE(withoutPhysics.is_discarded());
    // The key has to be there with a null value; a plain run does not leave it out.
    EXPECT_TRUE((*objectWithUid(withoutPhysics, "crate"))["body"].is_null());
    EXPECT_TRUE(withoutPhysics["joints"].empty());
}

// Pictures, atlases and the anchor file are written to a temporary folder, while the scene comes
// from the fixtures, hence the two --data options. The folder object lives to the end of the test,
// so the files are there while the program runs.
TEST(InspectorTest, AtlasesAndAnchorsAreLoadedBeforeTheScene) {
    pictures::TempFolder folder("inspect_display");
    ASSERT_TRUE(pictures::writeFilledPng(folder.file("sheet.png"), 4, 4));
    pictures::writeFile(
        folder.file("blink.plist"),
        pictures::frameListPlist({{"blink_anim0_0000"}, {"blink_anim0_0001", 1}}, "sheet.png"));
    pictures::writeFile(folder.file("rock.plist"), pictures::frameListPlist({{"rock.png", 2}}, "sheet.png"));
    // Two points for the two frames of blink, parted by "|": -500,400 goes with frame 0 and -250,0
    // with frame 1.
    pictures::writeFile(folder.file("assets.xml"), "<assets><as n=\"blink\" m=\"1\"><v type=\"array\" "
                                                   "subtype=\"point\">-500,400|-250,0</v></as></assets>");
    ProgramRun result =
        run(std::string(WUMPO_INSPECT_BIN) + " display_scene.xml --data " + folder.path().string() +
            " --data " WUMPO_FIXTURES "/display --assets assets.xml --atlas blink.plist"
            " --atlas rock.plist --frames 1");
    ASSERT_EQ(result.exitCode, 0);
    nlohmann::json doc = nlohmann::json::parse(result.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << result.out;

    const nlohmann::json& lamp = (*objectWithUid(doc, "lamp"))["display"];
    EXPECT_EQ(lamp["asset"], "blink");
    // A numbered frame's animation is its key without the four digits: blink_anim0_0000 gives
    // blink_anim0_. The still below keeps its whole key.
    EXPECT_EQ(lamp["animation"], "blink_anim0_");
    EXPECT_EQ(lamp["frame"], 0);
    EXPECT_EQ(lamp["state"], 0);
    EXPECT_EQ(lamp["parentLayer"], "top");
    EXPECT_EQ(lamp["flipX"], false);
    EXPECT_FLOAT_EQ(lamp["anchor"][0].get<float>(), 0.5f);
    // The 400 of the first point in thousandths. The second point has 0 here, so this also shows
    // that frame 0 took the first.
    EXPECT_FLOAT_EQ(lamp["anchor"][1].get<float>(), 0.4f);
    const nlohmann::json& rock = (*objectWithUid(doc, "rock"))["display"];
    EXPECT_EQ(rock["animation"], "rock.png");
    EXPECT_EQ(rock["parentLayer"], "game");
    // No skeleton data was registered: the frog's display hosts none.
    EXPECT_TRUE((*objectWithUid(doc, "frog"))["display"]["animation"].is_null());
    // The missing armature is a log entry and not a failure: the exit code above was still 0.
    EXPECT_NE(doc["log"].dump().find("no armature frog"), std::string::npos);

    const nlohmann::json& screen = doc["screen"];
    EXPECT_EQ(screen["cam"].size(), 2u);
    EXPECT_EQ(screen["realCam"].size(), 2u);
    EXPECT_EQ(screen["gameLayer"].size(), 2u);
    EXPECT_EQ(screen["bounds"], nlohmann::json::array({0.0, 0.0, 0.0, 0.0}));
}

TEST(GameTest, HeadlessRunSavesAScreenshot) {
    std::filesystem::path shot = std::filesystem::path(testing::TempDir()) / "wumpo-headless-test.png";
    // A picture left by an earlier run would otherwise satisfy the size check below.
    std::filesystem::remove(shot);
    ProgramRun result = run(std::string(WUMPO_BIN) + " --headless --frames 5 --screenshot " + shot.string());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find(shot.string()), std::string::npos) << result.out;
    // file_size throws when there is no file, which also fails the test.
    EXPECT_GT(std::filesystem::file_size(shot), 0u);
    std::filesystem::remove(shot);
}

// A screenshot that could not be written is an error that says why, not a
// "saved" over an empty file.
TEST(GameTest, AScreenshotThatCannotBeWrittenIsAnErrorWithItsReason) {
    std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "wumpo-unwritable-shot";
    std::filesystem::create_directories(folder);
    struct Case {
        std::string path;
        const char* reason;
    };
    // Three ways to fail: a device that opens but refuses the data, a parent folder that was not
    // created, and a target that is itself a folder.
    const std::vector<Case> cases = {
        {"/dev/full", "No space left on device"},
        {(folder / "missing" / "shot.png").string(), "No such file or directory"},
        {folder.string(), "Is a directory"},
    };
    for (const Case& shot : cases) {
        SCOPED_TRACE(shot.path);
        ProgramRun result = run("(" + std::string(WUMPO_BIN) + " --headless --frames 2 --save-dir " +
                                (folder / "save").string() + " --screenshot " + shot.path + " 2>&1)");
        EXPECT_NE(result.exitCode, 0);
        EXPECT_NE(result.out.find("cannot write " + shot.path + ": " + shot.reason), std::string::npos)
            << result.out;
        EXPECT_EQ(result.out.find("screenshot saved"), std::string::npos) << result.out;
    }
    std::filesystem::remove_all(folder);
}

// Odd numbers on the command line are refused with the value, not changed
// into others (a seed of 1.5 ran as 1, a step of nan never ended).
TEST(GameTest, OddSeedsAndStepsAreRefusedWithTheValue) {
    struct Case {
        std::string command;
        std::string said;
    };
    const std::string inspect = std::string(WUMPO_INSPECT_BIN) + " " + WUMPO_FIXTURES "/vorn/spine_scene.xml";
    std::vector<Case> cases;
    // 4294967296 is one past the largest 32-bit number and -1 one below the smallest; the others
    // are not whole numbers in plain digits.
    for (const char* seed : {"nan", "1e30", "1.5", "4294967296", "-1"})
        cases.push_back(
            {std::string(WUMPO_BIN) + " --headless --frames 1 --seed " + seed,
             std::string("--seed: expected a whole number from 0 to 4294967295, not \"") + seed + "\""});
    for (const char* dt : {"nan", "inf", "0"})
        cases.push_back(
            {inspect + " --frames 1 --dt " + dt,
             std::string("--dt: expected seconds per frame, a finite number above 0, not \"") + dt + "\""});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ProgramRun result = run("(" + c.command + " 2>&1)");
        EXPECT_NE(result.exitCode, 0);
        EXPECT_NE(result.out.find(c.said), std::string::npos) << result.out;
        // The inspector's report has a "frames" key, so its absence shows that no report followed
        // the refusal.
        EXPECT_EQ(result.out.find("\"frames\""), std::string::npos) << result.out;
    }
    // The upper limit itself, 4294967295, is still accepted and reported unchanged.
    ProgramRun largest = run("(" + std::string(WUMPO_BIN) + " --headless --frames 1 --seed 4294967295 2>&1)");
    EXPECT_EQ(largest.exitCode, 0);
    EXPECT_NE(largest.out.find("random seed 4294967295"), std::string::npos) << largest.out;
}

} // namespace
