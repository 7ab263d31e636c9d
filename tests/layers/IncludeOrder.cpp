/*
 * Finds the includes that lead from one layer of the source tree to another place in it, and
 * decides whether such a step is allowed. layerIncludes walks the source folders and scans each
 * file, and placeOf turns a path into its layer and, within game/, its folder. refusal then
 * compares two such places by rank and returns the reason, or an empty string if the include is
 * fine. layerIncludes does not judge; the caller passes each pair of places on to refusal.
 */
#include "IncludeOrder.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <regex>
#include <tuple>

namespace fs = std::filesystem;

namespace layers {

namespace {

struct Rank {
    const char* name;
    // A lower rank may be included from a higher one. Only the comparison counts, not the distance
    // between ranks.
    int rank;
};

// Lowest first; equal ranks are one layer.
constexpr std::array kLayers{Rank{"engine", 0}, Rank{"vorn", 1}, Rank{"game", 2}, Rank{"scenes", 3},
                             Rank{"app", 4},    Rank{"web", 4},  Rank{"tools", 5}};
// Equal ranks sit side by side and may not include each other; "" is game/'s top.
constexpr std::array kGameFolders{Rank{"physics", 0}, Rank{"world", 1}, Rank{"objects", 2}, Rank{"ui", 2},
                                  Rank{"", 3}};
// The folders of the source tree that hold the layers.
constexpr std::array kSourceFolders{"engine", "libs/vorn", "game", "scenes", "app", "web", "tools"};

// Takes a table of either length. A name that is not in it gives no value, which callers use to
// tell an unknown folder from rank 0.
template <std::size_t N>
std::optional<int> rankOf(const std::array<Rank, N>& table, const std::string& name) {
    auto found =
        std::find_if(table.begin(), table.end(), [&](const Rank& entry) { return name == entry.name; });
    if (found == table.end()) return std::nullopt;
    return found->rank;
}

std::string gameOrder() { return "physics <- world <- objects, ui <- game/'s top"; }

// game/'s own order, between two places in it.
std::string gameRefusal(const std::string& from, const std::string& to) {
    std::optional<int> fromRank = rankOf(kGameFolders, from), toRank = rankOf(kGameFolders, to);
    if (!fromRank) return "game/" + from + "/ has no place in game/'s order (" + gameOrder() + ")";
    if (!toRank) return "game/" + to + "/ has no place in game/'s order (" + gameOrder() + ")";
    // A folder may include itself although its rank is equal. Otherwise the target must be
    // strictly lower: world (1) may include physics (0), but objects and ui (both 2) refuse each
    // other.
    if (from == to || *toRank < *fromRank) return "";
    auto name = [](const std::string& folder) {
        return folder.empty() ? std::string("game/'s top") : "game/" + folder;
    };
    return name(from) + " may not include " + name(to) + " (" + gameOrder() + ")";
}

// The directory of `file` and the include as written, both from the root.
bool inOwnFolder(const fs::path& root, const fs::path& file, const std::string& header) {
    std::error_code error;
    // The error_code form returns false for a missing file instead of throwing.
    return fs::is_regular_file(root / file.parent_path() / header, error);
}

std::optional<Place> includedPlace(const fs::path& root, const fs::path& file, const std::string& header) {
    // Comes first, so a header found from the including file's own folder is not taken for a layer
    // path that happens to begin the same way.
    if (inOwnFolder(root, file, header)) return std::nullopt;
    // Without a slash, find gives npos and `first` is the whole header. The comparisons with
    // header below therefore pass over names like "string".
    std::string first = header.substr(0, header.find('/'));
    if (first != header && rankOf(kLayers, first)) return placeOf(header);
    std::error_code error;
    // Headers under tools/ can be written without that prefix, so they are recognised by looking
    // for the file there.
    if (first != header && fs::is_regular_file(root / "tools" / header, error)) return Place{"tools", ""};
    return std::nullopt;
}

void scanFile(const fs::path& root, const fs::path& file, std::vector<Include>& found) {
    // Static because building a regex is slow and this runs once per file. The pattern starts at
    // the beginning of the line, so an include behind // does not match.
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^">]+)[">])");
    std::optional<Place> from = placeOf(file.generic_string());
    if (!from) return;
    std::ifstream in(root / file);
    std::string text;
    std::smatch match;
    for (int line = 1; std::getline(in, text); ++line) {
        if (!std::regex_search(text, match, include)) continue;
        // The match points into `text`, which the next getline overwrites, so the header is copied
        // out.
        std::string header = match[1];
        if (std::optional<Place> to = includedPlace(root, file, header))
            found.push_back({file.generic_string(), line, header, *from, *to});
    }
}

} // namespace

std::optional<Place> placeOf(const std::string& path) {
    // Dropping "libs/" gives the file libs/vorn/a.h and the include "vorn/a.h" the same place.
    std::string rest = path.rfind("libs/", 0) == 0 ? path.substr(5) : path;
    std::size_t slash = rest.find('/');
    if (slash == std::string::npos) return std::nullopt;
    std::string layer = rest.substr(0, slash);
    if (!rankOf(kLayers, layer)) return std::nullopt;
    if (layer != "game") return Place{layer, ""};
    std::size_t next = rest.find('/', slash + 1);
    // "game/world/a.h" gives the folder "world"; "game/a.h" has no second slash and gives "",
    // game/'s top. Deeper folders are ignored.
    return Place{layer, next == std::string::npos ? "" : rest.substr(slash + 1, next - slash - 1)};
}

std::string refusal(const Place& from, const Place& to) {
    // Both layers must be in the table, as those from placeOf are, because the ranks are
    // dereferenced unchecked.
    int fromRank = *rankOf(kLayers, from.layer), toRank = *rankOf(kLayers, to.layer);
    if (toRank > fromRank)
        return from.layer + " may not include " + to.layer +
               " (engine <- vorn <- game <- scenes <- app, web <- tools)";
    // Equal ranks pass the test above, so steps within game/ need this finer order.
    if (from.layer == "game" && to.layer == "game") return gameRefusal(from.folder, to.folder);
    return "";
}

std::vector<Include> layerIncludes(const fs::path& root) {
    std::vector<Include> found;
    for (const char* folder : kSourceFolders) {
        std::error_code error;
        // With the error_code forms, a folder that does not exist ends its own loop at once
        // instead of throwing, and the other folders are still walked.
        for (fs::recursive_directory_iterator it(root / folder, error), end; !error && it != end;
             it.increment(error)) {
            fs::path extension = it->path().extension();
            if (it->is_regular_file() && (extension == ".h" || extension == ".cpp"))
                scanFile(root, fs::relative(it->path(), root), found);
        }
    }
    // Directory order is unspecified, so sorting by file and then line gives the same report on
    // each machine.
    std::sort(found.begin(), found.end(), [](const Include& a, const Include& b) {
        return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    return found;
}

} // namespace layers
