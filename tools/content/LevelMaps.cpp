/*
 * Draws a PNG map for each level source in a folder and writes a Markdown index of them. The
 * sources supply only names and play order; what is drawn comes from the scene of the same name,
 * which must be compiled beforehand. Levels whose picture could be made collect in one list, and
 * that list feeds the page. A level that fails makes the result false, but the others are still
 * drawn and the page is still written.
 */
#include "LevelMaps.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LevelMap.h"
#include "Output.h"

namespace content {

namespace fs = std::filesystem;

namespace {

constexpr int kFontSize = 12;

// The scale and grid spacing are plain prose here, so a change to how maps are drawn needs this
// text changed too. The closing blank line separates it from the table indexPage appends.
const char* const kIntroduction =
    "# Level maps\n"
    "\n"
    "Every level of the game, drawn by `scripts/content` from its source in `content/levels/`: do not\n"
    "edit these files, change the level and run `scripts/content`. A pixel is four scene units; the grid\n"
    "lines stand 500 units apart, numbered every 1000 along the top.\n"
    "\n"
    "- Pale shapes with a dashed edge are zones that catch or sense: a frog's lift, a lizard's reach, a\n"
    "  flower's mouth, a waypoint.\n"
    "- Pale pieces with a dark dashed edge hide or break: hiding spikes, bridges.\n"
    "- A dashed gold line ties a key to the cage it opens; a cage is filled with its blob's colour.\n"
    "- A waypoint's line shows where it throws a free blob (a dot parks it there).\n"
    "- The dashed red line at the bottom is the fall line.\n"
    "\n"
    "Forgiveness: of twenty plays of the level's replay with every input a random 0 to 8 frames late\n"
    "(`scripts/forgiveness`), how many still win it.\n"
    "\n";

// The number in a level's name (0 for none), which gives the play order.
int levelNumber(const std::string& name) {
    // Taking unsigned char keeps isdigit defined for bytes above 127, which names in UTF-8 may
    // hold.
    auto digit = std::find_if(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); });
    return digit == name.end() ? 0 : std::atoi(&*digit);
}

std::vector<fs::path> levelSources(const fs::path& levels) {
    std::vector<fs::path> sources;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(levels, error))
        if (entry.path().extension() == ".level") sources.push_back(entry.path());
    // Folder order is unspecified, so it is sorted by number first: "Forest 2m" comes before
    // "Forest 10m", which a plain text comparison would reverse. Equal numbers fall back to the
    // name.
    std::sort(sources.begin(), sources.end(), [](const fs::path& a, const fs::path& b) {
        int first = levelNumber(a.stem().string()), second = levelNumber(b.stem().string());
        return first != second ? first < second : a.stem() < b.stem();
    });
    return sources;
}

// A file that cannot be opened reads as empty text. For the forgiveness table that means no
// figures, so each level shows a dash.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return in ? bytes.str() : "";
}

// "Forest 10m" as a link in the page: "Forest%2010m.png" and "#forest-10m".
std::string escapedSpaces(const std::string& name, const char* space) {
    std::string out;
    for (char c : name)
        out += c == ' ' ? std::string(space) : std::string(1, c);
    return out;
}
// Lower case with hyphens is the form common Markdown renderers give a heading's anchor, so the
// table's links reach the headings further down.
std::string anchorOf(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return escapedSpaces(name, "-");
}

std::string piecesText(const LevelMap& map) {
    std::string text;
    for (const LevelMap::Count& count : map.counts())
        if (!count.everyLevel) text += (text.empty() ? "" : ", ") + count.text;
    return text;
}

// Fractions are cut off, so 3000.75 shows as 3000. The picture's title and the page share this
// text and so agree.
std::string sizeText(const LevelMap& map) {
    return std::to_string(int(map.width())) + " × " + std::to_string(int(map.height()));
}

// Removes the pictures in `maps` that this run did not make.
void removeStale(const fs::path& maps, const std::set<std::string>& made) {
    std::error_code error;
    // Only .png files are considered, which keeps README.md out of it.
    for (const auto& entry : fs::directory_iterator(maps, error))
        if (entry.path().extension() == ".png" && !made.count(entry.path().filename().string()))
            fs::remove(entry.path(), error);
}

struct Drawn {
    std::string name;
    LevelMap map;
};

bool drawOne(const fs::path& scene, const fs::path& maps, TTF_Font* font, std::vector<Drawn>& drawn) {
    std::string name = scene.stem().string(), error;
    std::optional<LevelMap> map = LevelMap::read(readFile(scene), error);
    std::optional<Canvas> picture;
    if (map) {
        std::string title =
            name + "   par " + std::to_string(map->parSeconds()) + " s   " + sizeText(*map) + " units";
        picture = map->draw(title, font, error);
    }
    // An unreadable scene and a failed drawing both end here, each having left its reason in the
    // same string.
    if (!picture) {
        std::fprintf(stderr, "content: %s: no map: %s\n", scene.c_str(), error.c_str());
        return false;
    }
    drawn.push_back({name, *map});
    return savePng(*picture, maps / (name + ".png"));
}

// The forgiveness table by level name: "NAME FIGURE" a line.
std::map<std::string, std::string> readForgiveness(const fs::path& file) {
    std::map<std::string, std::string> figures;
    std::istringstream lines(readFile(file));
    for (std::string line; std::getline(lines, line);) {
        // Splitting at the last space lets names contain spaces: "Forest 10m 17/20" gives "Forest
        // 10m" and "17/20".
        std::size_t space = line.rfind(' ');
        if (line.empty() || line[0] == '#' || space == std::string::npos) continue;
        figures[line.substr(0, space)] = line.substr(space + 1);
    }
    return figures;
}

std::string indexPage(const std::vector<Drawn>& drawn, const std::map<std::string, std::string>& forgiveness) {
    std::string page = kIntroduction;
    page += "| Level | Par | Size | Forgiveness | Pieces |\n|---|---|---|---|---|\n";
    for (const Drawn& level : drawn) {
        auto figure = forgiveness.find(level.name);
        page += "| [" + level.name + "](#" + anchorOf(level.name) + ") | " +
                std::to_string(level.map.parSeconds()) + " s | " + sizeText(level.map) + " | " +
                (figure == forgiveness.end() ? "–" : figure->second) + " | " + piecesText(level.map) + " |\n";
    }
    for (const Drawn& level : drawn)
        page += "\n## " + level.name + "\n\n![" + level.name + "](" + escapedSpaces(level.name, "%20") +
                ".png)\n";
    return page;
}

} // namespace

bool drawLevelMaps(const fs::path& levels, const fs::path& scenes, const fs::path& maps,
                   const fs::path& font, const fs::path& forgiveness) {
    std::error_code error;
    if (!fs::is_directory(levels, error)) return true;
    // The pointer closes the font on every return. SDL_ttf must already be initialised, since this
    // function does not do it.
    std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)> text(TTF_OpenFont(font.c_str(), kFontSize),
                                                             TTF_CloseFont);
    if (!text) {
        std::fprintf(stderr, "content: cannot open the maps' font %s: %s\n", font.c_str(), TTF_GetError());
        return false;
    }
    bool ok = true;
    std::vector<Drawn> drawn;
    std::set<std::string> made;
    for (const fs::path& source : levelSources(levels)) {
        std::string name = source.stem().string();
        // drawOne stands left of the && so that it runs even after an earlier level failed.
        ok = drawOne(scenes / (name + ".xml"), maps, text.get(), drawn) && ok;
        // Failed levels are entered too, so removeStale leaves their earlier picture in place.
        made.insert(name + ".png");
    }
    removeStale(maps, made);
    return writeText(indexPage(drawn, readForgiveness(forgiveness)), maps / "README.md") && ok;
}

} // namespace content
