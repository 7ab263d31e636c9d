// wumpo-lint, run as a developer runs it: over the shipped data, and over a
// file with one fault of every kind it knows.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The exit code of one run and what it printed, a string for each line without its newline.
struct LintRun {
    int status;
    std::vector<std::string> lines;
};

// Runs the program through the shell with both output streams joined, so messages on the error
// stream count as lines too. The arguments go in as they are, which is why callers put file names
// in quotes.
LintRun lint(const std::string& arguments) {
    std::string command = std::string(WUMPO_LINT_BIN) + " --data '" WUMPO_DATA "' " + arguments + " 2>&1";
    std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), pclose);
    LintRun run{-1, {}};
    // fgets takes at most 1023 characters at a time, so a longer line would arrive as several
    // entries.
    char line[1024];
    while (pipe && std::fgets(line, sizeof line, pipe.get())) {
        std::string text = line;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        run.lines.push_back(text);
    }
    // The pointer closes the pipe if reading throws. Here it is released first, so that pclose
    // runs exactly once and its status can be kept.
    int status = pclose(pipe.release());
    // An end by a signal gives -1, which no normal exit code can be.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// No file is named, so the tool goes over the shipped data by itself. Both the exit code and empty
// output are asked for, so a message that leaves the code at 0 fails as well.
TEST(LintTest, EveryShippedSceneAndPrefabFilePasses) {
    LintRun run = lint("");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.lines, std::vector<std::string>{});
}

TEST(LintTest, EachFaultIsOneLineWithItsFileAndLine) {
    const std::string file = WUMPO_FIXTURES "/lint/broken.xml";
    LintRun run = lint("'" + file + "'");
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> expected = {
        file + ":7: \"12abc\" is not a whole number (int)",
        file + ":8: \"later\" comes later in the file: object parameters only find the objects before them",
        file + ":9: \"10.7,20\" is not a point of whole numbers (X,Y)",
        file + ":10: \"x\" is not a whole number (int)",
        file + ":11: unknown parameter type \"colour\"",
        file + ":13: no picture or animation \"GNoSuchPicture\" in the shipped data",
        file + ":14: script \"XBNoSuchScript\" is not in the game's factory",
        file + ":27: no object with uid \"nobody\" in this file",
        file + ":29: no tile 42 of the tile set \"forest\" in the shipped data",
        file + ":33: unknown component <wobble>",
        file + ":37: COMPONENT factoryName \"XBSlider\" is neither XBButton nor XBBText",
        file + ":39: no skeleton \"GNoSkeleton\" in the shipped data",
        // A key written on its own and again as a cage's: the scene's frame, whatever the nesting.
        file + ":61: \"cage_key\" at 2800, 150 is the same object as \"key\" (line 43), in the same place",
        // Widgets alike in two windows stand apart; two alike in one window do not.
        file + ":80: \"back_again\" at 20, 0 is the same object as \"back_b\" (line 76), in the same place",
    };
    EXPECT_EQ(run.lines, expected);
}

// Each line holds a parameter of a type its receiver does not read; the
// others in the file are read as they are given.
TEST(LintTest, AParameterOfAnotherKindThanItsReceiverReadsIsNamedWithWhatItTakes) {
    const std::string file = WUMPO_FIXTURES "/lint/kinds.xml";
    LintRun run = lint("'" + file + "'");
    EXPECT_EQ(run.status, 1);
    // The match is strict even between number types: a radius given as number and a density given
    // as int are both reported. Only receivers that read any number accept int, number and boolean
    // alike, as "color" and "flying" show.
    const std::vector<std::string> expected = {
        file + ":8: GameObject reads \"tag\" as string, not int",
        file + ":11: <rigidbody> reads \"isStatic\" as boolean, not int",
        file + ":14: <shape> reads \"radius\" as int, not number",
        file + ":15: <shape> reads \"density\" as number, not int",
        file + ":16: <shape> reads \"localPosition\" as point, not string",
        file + ":20: XBCagedBlob reads \"color\" as int, number or boolean, not string",
        file + ":21: XBCagedBlob reads \"idd\" as string, not point",
        file + ":25: XBWumpoController reads \"flying\" as int, number or boolean, not string",
        file + ":28: XBFrog reads \"idd\" as string, not object",
        file + ":32: XBBatchTileMap reads \"colors\" as array of int, not array of number",
        file + ":41: XBBText reads \"text\" as string, not int",
    };
    EXPECT_EQ(run.lines, expected);
}

TEST(LintTest, AFileThatIsNotXmlIsReportedNotSkipped) {
    const std::string file = WUMPO_FIXTURES "/lint/unreadable.xml";
    LintRun run = lint("'" + file + "'");
    EXPECT_EQ(run.status, 1);
    // Fatal, since the next line reads the first entry.
    ASSERT_EQ(run.lines.size(), 1u);
    // Searching backwards from position 0 finds the text only at the very start, so this checks
    // the beginning and leaves the rest of the message open.
    EXPECT_EQ(run.lines[0].rfind(file + ":2: cannot be read", 0), 0u) << run.lines[0];
}

// Tips stand where the game lays them out, measured in the shipped font on
// each profile: the first two can be shown together, the fourth is too wide
// for either view and the fifth too tall for the phone's; the one drawn in
// the level is not laid out.
TEST(LintTest, TipsThatOverlapEachOtherOrTheHudAreReportedPerProfile) {
    const std::string file = WUMPO_FIXTURES "/lint/tips.xml";
    LintRun run = lint("'" + file + "'");
    EXPECT_EQ(run.status, 1);
    const std::string wide = "tip \"This tip says far too much for one line on a small phone screen\"";
    const std::string together =
        file + ":21: tip \"Bounce into the cage\" shows over tip \"Steer him up the step\" (line 4) on the ";
    // Measured at its widest filling: the keys' words.
    const std::string steering = file + ":132: tip \"Hop and bounce, then steer him {steer}\"";
    const std::vector<std::string> expected = {
        file + ":55: " + wide + " is wider than the phone's view",
        file +
            ":72: tip \"Line 1 | Line 2 | Line 3 | Line 4 | Line 5 | Line 6 | Line 7\" reaches down into the "
            "steering hint on the phone",
        steering + " is wider than the phone's view",
        together + "phone",
        file + ":55: " + wide + " is wider than the tablet's view",
        steering + " is wider than the tablet's view",
        together + "tablet",
    };
    EXPECT_EQ(run.lines, expected);
}

} // namespace
