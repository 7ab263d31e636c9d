// Makes the shipped data from the sources in content/ (see content/README.md):
// the art sets of content/art/ as atlases, images and the animation
// description file, every ".font" file a bitmap font, and the files of
// content/scenes/ and content/files/ copied unchanged, the levels compiled
// (and, when asked, their maps drawn); then records the
// sources it was made from (content-sources.txt). The output depends on the
// sources alone, so running it again gives the same bytes.
#include <CLI/CLI.hpp>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "ArtSet.h"
#include "Copy.h"
#include "DxFile.h"
#include "Font.h"
#include "Level.h"
#include "LevelMaps.h"
#include "Loudness.h"
#include "Manifest.h"
#include "Mp3.h"
#include "Output.h"
#include "Sheet.h"
#include "Skeleton.h"
#include "Sound.h"
#include "SourceRecord.h"
#include "Wav.h"

namespace fs = std::filesystem;

namespace {

// What --only lets through: everything when it names nothing, else the
// outputs whose key ("art/SET/ATLAS", "fonts/FILE.font", "sounds/NAME", "skeletons", "scenes",
// "files")
// starts with one of its prefixes.
struct Wanted {
    std::vector<std::string> prefixes;
    bool operator()(const std::string& key) const {
        return prefixes.empty() ||
               std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& prefix) {
                   return key.compare(0, prefix.size(), prefix) == 0;
               });
    }
};

// The sources below `root` with one of the extensions, sorted so the run's
// order never depends on the file system.
std::vector<fs::path> sourcesIn(const fs::path& root, std::initializer_list<const char*> extensions) {
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() &&
            std::any_of(extensions.begin(), extensions.end(),
                        [&](const char* extension) { return it->path().extension() == extension; }))
            found.push_back(it->path());
    if (error) std::fprintf(stderr, "content: cannot list %s: %s\n", root.c_str(), error.message().c_str());
    std::sort(found.begin(), found.end());
    return found;
}

bool buildFonts(const fs::path& content, const fs::path& data, const Wanted& wanted) {
    bool ok = true;
    for (const fs::path& source : sourcesIn(content, {".font"})) {
        if (!wanted(fs::relative(source, content).generic_string())) continue;
        fs::path outBase = data / fs::relative(source, content).replace_extension();
        bool made = content::buildFont(source, data, outBase);
        if (made) std::printf("content: %s -> %s.*\n", source.c_str(), outBase.c_str());
        ok = ok && made;
    }
    return ok;
}

// Every folder of content/art/ with a set.txt; the anchors of all of them go
// into one animation description file.
bool buildArt(const fs::path& content, const fs::path& data, content::Sheet* sheet, const Wanted& wanted) {
    fs::path art = content / "art";
    std::error_code error;
    if (!fs::is_directory(art, error)) return true;
    std::vector<fs::path> sets;
    for (const auto& entry : fs::directory_iterator(art, error))
        if (fs::exists(entry.path() / "set.txt")) sets.push_back(entry.path());
    std::sort(sets.begin(), sets.end());
    content::DxFile dx;
    for (const fs::path& folder : sets) {
        content::ArtSet set;
        content::ArtSet::FrameSink sink;
        if (sheet)
            sink = [sheet](const std::string& profile, const std::string& atlas, const std::string& frame,
                           const content::Canvas& picture) { sheet->add(profile, atlas, frame, picture); };
        if (!set.read(folder) || !set.build(data, dx, sink, wanted)) return false;
    }
    return content::writeText(dx.text(), data / "assets" / "assets.xml");
}

// Every recipe of content/sounds/ as data/sounds/NAME.mp3, made as loud as
// its role asks; the measured loudness and true peak are printed.
bool buildSounds(const fs::path& content, const fs::path& data, const Wanted& wanted) {
    constexpr int kKbps = 64;
    bool ok = true;
    for (const fs::path& recipe : sourcesIn(content / "sounds", {".sound", ".music"})) {
        std::string name = recipe.stem().string();
        if (!wanted("sounds/" + name)) continue;
        std::optional<content::LevelledSound> sound = recipe.extension() == ".music"
                                                          ? content::readMusicRecipe(recipe)
                                                          : content::readSoundRecipe(recipe);
        std::optional<content::Loudness> level = sound ? content::setLevel(*sound, name) : std::nullopt;
        bool made = level && content::writeMp3(sound->samples, kKbps, data / "sounds" / (name + ".mp3"));
        if (made)
            std::printf("content: %s -> sounds/%s.mp3 (%s, %.1f LUFS, %.1f dBTP)\n", recipe.c_str(),
                        name.c_str(), content::roleLevel(sound->role).name, level->integrated,
                        level->truePeak);
        ok = ok && made;
    }
    return ok;
}

// Prints each WAV file's loudness and true peak; false when one cannot be read.
bool measureFiles(const std::vector<std::string>& files) {
    bool ok = true;
    for (const std::string& file : files) {
        std::optional<content::WavSound> sound = content::readWav(file);
        if (!sound) {
            ok = false;
            continue;
        }
        content::Loudness level =
            content::measureLoudness(sound->samples.data(), sound->frames(), sound->channels, sound->rate);
        std::printf("%s: %.1f LUFS, %.1f dBTP, %.1f s\n", file.c_str(), level.integrated, level.truePeak,
                    double(sound->frames()) / sound->rate);
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Makes the game's data from the sources in content/."};
    std::string contentDir = "content", dataDir = "data", sheetDir, mapsDir;
    cli.add_option("--content", contentDir, "The sources (default: content)")->check(CLI::ExistingDirectory);
    cli.add_option("--data", dataDir, "Where the data goes (default: data)");
    cli.add_option("--sheet", sheetDir, "Also draw a contact sheet per resource folder into this folder");
    cli.add_option("--maps", mapsDir,
                   "Also draw a map of every level, and a page listing them, into this folder");
    Wanted wanted;
    cli.add_option(
        "--only", wanted.prefixes,
        "Make only the outputs whose key starts with this (art/SET/ATLAS, fonts/…, scenes, files)");
    std::vector<std::string> measured;
    cli.add_option(
           "--measure", measured,
           "Make nothing: print the loudness (LUFS, EBU R128) and true peak (dBTP) of these WAV files")
        ->check(CLI::ExistingFile);
    CLI11_PARSE(cli, argc, argv);
    if (!measured.empty()) return measureFiles(measured) ? 0 : 1;

    if (TTF_Init() != 0) {
        std::fprintf(stderr, "content: SDL_ttf does not start: %s\n", TTF_GetError());
        return 1;
    }
    fs::path content = contentDir, data = dataDir;
    // A full run replaces what an earlier one made, so nothing stale stays;
    // a folder the generator did not make is left alone.
    if (wanted.prefixes.empty() && fs::exists(data / "content-sources.txt")) {
        std::error_code error;
        fs::remove_all(data, error);
        if (error)
            std::fprintf(stderr, "content: cannot clear %s: %s\n", data.c_str(), error.message().c_str());
    }
    std::unique_ptr<content::Sheet> sheet;
    if (!sheetDir.empty())
        sheet = std::make_unique<content::Sheet>("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    bool ok = buildFonts(content, data, wanted);
    ok = buildArt(content, data, sheet.get(), wanted) && ok;
    ok = buildSounds(content, data, wanted) && ok;
    if (wanted("skeletons")) ok = content::buildSkeletons(content, data) && ok;
    if (sheet) ok = sheet->save(sheetDir) && ok;
    if (wanted("scenes")) ok = content::copyTree(content / "scenes", data / "scenes") && ok;
    if (wanted("levels")) ok = content::buildLevels(content / "levels", data / "scenes") && ok;
    if (wanted("levels") && !mapsDir.empty())
        ok = content::drawLevelMaps(content / "levels", data / "scenes", mapsDir,
                                    content / "files" / "fonts" / "DejaVuSans.ttf",
                                    content / "replays" / "forgiveness.txt") &&
             ok;
    if (wanted("files")) ok = content::copyTree(content / "files", data) && ok;
    ok = content::writeText(content::sourceRecord(content), data / "content-sources.txt") && ok;
    // Only a full run has made everything the manifest names.
    if (wanted.prefixes.empty() && fs::exists(content / "manifest.txt"))
        ok = content::checkManifest(content / "manifest.txt", data) && ok;
    TTF_Quit();
    return ok ? 0 : 1;
}
