// wumpo-lint: checks scene and prefab files against the game's script table
// and the shipped data, and where their tips will stand on screen, without
// running them. One line a problem
// ("FILE:LINE: what"); exit status 1 when there is any.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "SceneLint.h"
#include "ShippedNames.h"
#include "TipLint.h"
#include "game/XBGameScripts.h"

namespace fs = std::filesystem;

namespace {

// Every scene and prefab file of the data folder, sorted.
std::vector<std::string> shippedScenes(const fs::path& data) {
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(data / "scenes", error), end; !error && it != end;
         it.increment(error))
        if (it->path().extension() == ".xml") files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Checks scene and prefab files against the game's scripts and the shipped data."};
    std::string data = "data";
    std::vector<std::string> files;
    cli.add_option("--data", data, "The data folder (default: data)")->check(CLI::ExistingDirectory);
    cli.add_option("files", files, "Scene and prefab files (default: every one below DATA/scenes)");
    CLI11_PARSE(cli, argc, argv);

    std::set<std::string> scripts = {"XBScriptComponent"};
    for (const char* key : vorn::XBGameScripts::keys())
        scripts.insert(key);
    lint::SceneLint linter(lint::ShippedNames::read(data), scripts);
    lint::TipLint tips = lint::TipLint::read(data);
    if (files.empty()) files = shippedScenes(data);
    std::size_t count = 0;
    auto print = [&count](const std::vector<lint::Problem>& problems) {
        for (const lint::Problem& problem : problems) {
            std::printf("%s:%d: %s\n", problem.file.c_str(), problem.line, problem.what.c_str());
            ++count;
        }
    };
    for (const std::string& file : files) {
        print(linter.check(file));
        print(tips.check(file));
    }
    return count ? 1 : 0;
}
