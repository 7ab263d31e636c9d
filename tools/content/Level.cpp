/*
 * Compiles level sources, one piece a line, into scene XML files. One table ties each piece name
 * to the shape of its line and to the writer method that emits it, so reading and writing share
 * the same list of kinds. A source is parsed in full before the first piece reaches the writer,
 * which then receives the pieces in source order and yields the scene at the end. The first bad
 * line fails its own source, while the remaining sources of the folder are still compiled.
 */
#include "Level.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "LevelWriter.h"
#include "Output.h"

namespace content {

namespace fs = std::filesystem;

namespace {

// Every piece a source may hold: the numbers it needs, whether the rest of
// its line is a text, the one word it may carry, and how it is written.
struct PieceKind {
    // A minimum: further numbers on the line are kept too, which is how a cage gets its key
    // positions and a mushroom its impulse.
    std::size_t numbers;
    bool takesText;
    LevelWriter::Write write;
    // Null means that a line of this kind may carry no word at all.
    const char* word = nullptr;
    // When given, the text's first word must be one of these.
    const std::set<std::string>* leadWords = nullptr;
};

const std::map<std::string, PieceKind>& pieceKinds() {
    using W = LevelWriter;
    static const std::map<std::string, PieceKind> kinds{
        {"bounds", {4, false, &W::setBounds}},
        {"par", {1, false, &W::setPar}},
        {"hero", {2, false, &W::addHero}},
        {"house", {2, false, &W::addHouse}},
        {"ground", {3, false, &W::addGround}},
        {"platform", {3, false, &W::addPlatform}},
        {"cage", {3, false, &W::addCage}},
        {"key", {2, false, &W::addKey}},
        {"spike", {2, false, &W::addSpike}},
        {"hidingspike", {2, false, &W::addHidingSpike}},
        {"mushroom", {2, false, &W::addMushroom}},
        {"bridge", {2, false, &W::addBridge}},
        {"branch", {2, false, &W::addBranch, "right"}},
        {"flip", {2, false, &W::addFlip}},
        {"frog", {2, false, &W::addFrog}},
        {"ant", {2, false, &W::addAnt}},
        {"lizard", {2, false, &W::addLizard}},
        {"flower", {2, false, &W::addFlower}},
        {"crystal", {2, false, &W::addCrystal, "tall"}},
        {"waypoint", {4, false, &W::addWaypoint}},
        {"tip", {2, true, &W::addTip}},
        {"windowtip", {1, true, &W::addWindowTip, nullptr, &LevelWriter::pictured()}},
    };
    return kinds;
}

// The whole word has to be consumed, so "12" is a number but "12a" is a word. An empty word is
// none either, as nothing was converted.
bool isNumber(const std::string& word, float& value) {
    char* end = nullptr;
    value = std::strtof(word.c_str(), &end);
    return end != word.c_str() && *end == '\0';
}

// Reads one line into `piece`; false with the reason when it is no piece.
bool readPiece(const std::string& line, LevelPiece& piece, std::string& error) {
    std::istringstream words(line);
    words >> piece.kind;
    auto kind = pieceKinds().find(piece.kind);
    if (kind == pieceKinds().end()) {
        error = "unknown piece \"" + piece.kind + "\"";
        return false;
    }
    // For a text kind the count is tested before another word is taken, so the text stays in the
    // stream: "tip 100 300 Go 2 steps" stops after 300 and keeps "Go 2 steps" whole, digits
    // included. Other kinds read on until the line ends or a word starts with "#".
    for (std::string word; (!kind->second.takesText || piece.numbers.size() < kind->second.numbers) &&
                           words >> word && word[0] != '#';) {
        float value = 0;
        if (isNumber(word, value))
            piece.numbers.push_back(value);
        else
            piece.words.push_back(word);
    }
    // When nothing follows the numbers, the text stays empty and the check below rejects the line.
    if (kind->second.takesText) std::getline(words >> std::ws, piece.text);
    if (piece.numbers.size() < kind->second.numbers || (kind->second.takesText && piece.text.empty())) {
        error = "\"" + piece.kind + "\" needs " + std::to_string(kind->second.numbers) + " numbers" +
                (kind->second.takesText ? " and a text" : "");
        return false;
    }
    if (const std::set<std::string>* leads = kind->second.leadWords) {
        std::string lead = piece.text.substr(0, piece.text.find(' '));
        if (!leads->count(lead)) {
            std::string names;
            for (const std::string& name : *leads)
                names += (names.empty() ? "" : ", ") + name;
            error = "\"" + piece.kind + "\" shows no \"" + lead + "\" (one of " + names + ")";
            return false;
        }
    }
    // Stray words are collected above and refused only here, so a line short of numbers is
    // reported as that first.
    for (const std::string& word : piece.words) {
        if (kind->second.word && word == kind->second.word) continue;
        error = "\"" + piece.kind + "\" takes no word \"" + word + "\"";
        return false;
    }
    return true;
}

} // namespace

std::optional<std::vector<LevelPiece>> parseLevel(const std::string& source, std::string& error) {
    std::vector<LevelPiece> pieces;
    std::istringstream lines(source);
    std::string line;
    // Skipped lines count as well, so the number in a message matches the one an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        LevelPiece piece;
        piece.line = number;
        if (!readPiece(line, piece, error)) {
            error = "line " + std::to_string(number) + ": " + error;
            return std::nullopt;
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::optional<std::string> compileLevel(const std::string& source, std::string& error) {
    std::optional<std::vector<LevelPiece>> pieces = parseLevel(source, error);
    if (!pieces) return std::nullopt;
    LevelWriter writer;
    // `at` finds every kind here, because parsing lets through only names that are in the table.
    for (const LevelPiece& piece : *pieces)
        writer.write(pieceKinds().at(piece.kind).write, piece);
    std::string scene = writer.scene(error);
    // An empty scene is the writer's sign of failure; `error` was handed to it for the reason.
    if (scene.empty()) return std::nullopt;
    return scene;
}

bool buildLevels(const fs::path& from, const fs::path& to) {
    std::error_code error;
    if (!fs::is_directory(from, error)) return true;
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(from, error))
        if (entry.path().extension() == ".level") sources.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the order of work and messages the same
    // between runs.
    std::sort(sources.begin(), sources.end());
    bool ok = true;
    for (const fs::path& source : sources) {
        std::ifstream in(source);
        std::stringstream text;
        text << in.rdbuf();
        std::string reason;
        std::optional<std::string> scene = in ? compileLevel(text.str(), reason) : std::nullopt;
        if (!in) reason = "cannot be read";
        if (!scene) {
            std::fprintf(stderr, "content: %s: %s\n", source.c_str(), reason.c_str());
            ok = false;
            continue;
        }
        fs::path target = to / (source.stem().string() + ".xml");
        // The write stands before `&& ok` so that an earlier failure does not short-circuit it.
        ok = writeText(*scene, target) && ok;
    }
    return ok;
}

} // namespace content
