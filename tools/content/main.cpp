// Makes the shipped data from the sources in content/: every ".art" file an
// atlas, every ".font" file a bitmap font, written at the same relative path
// under the data folder; the scene and prefab XML in content/scenes/ is
// copied to data/scenes/ unchanged. The output depends on the sources alone, so running
// it again gives the same bytes.
#include <CLI/CLI.hpp>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "Atlas.h"
#include "Copy.h"
#include "Font.h"

namespace fs = std::filesystem;

namespace {

// The sources below `root`, sorted so the run's order never depends on the file system.
std::vector<fs::path> sourcesIn(const fs::path& root) {
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && (it->path().extension() == ".art" || it->path().extension() == ".font"))
            found.push_back(it->path());
    if (error) std::fprintf(stderr, "content: cannot list %s: %s\n", root.c_str(), error.message().c_str());
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Makes the game's data from the sources in content/."};
    std::string contentDir = "content", dataDir = "data";
    cli.add_option("--content", contentDir, "The sources (default: content)")->check(CLI::ExistingDirectory);
    cli.add_option("--data", dataDir, "Where the data goes (default: data)");
    CLI11_PARSE(cli, argc, argv);

    if (TTF_Init() != 0) {
        std::fprintf(stderr, "content: SDL_ttf does not start: %s\n", TTF_GetError());
        return 1;
    }
    std::vector<fs::path> sources = sourcesIn(contentDir);
    bool ok = !sources.empty();
    if (!ok) std::fprintf(stderr, "content: no .art or .font sources in %s\n", contentDir.c_str());
    for (const fs::path& source : sources) {
        fs::path outBase = fs::path(dataDir) / fs::relative(source, contentDir).replace_extension();
        bool made = source.extension() == ".art" ? content::buildAtlas(source, outBase)
                                                 : content::buildFont(source, outBase);
        if (made) std::printf("content: %s -> %s.*\n", source.c_str(), outBase.c_str());
        ok = ok && made;
    }
    ok = content::copyTree(fs::path(contentDir) / "scenes", fs::path(dataDir) / "scenes") && ok;
    TTF_Quit();
    return ok ? 0 : 1;
}
