// Every source file of a layer or a tool is built: each folder's CMakeLists.txt lists its sources by
// name, and a file it does not name would be left out without a word.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The words of a CMakeLists.txt: what stands between blanks and parentheses, comments left out.
std::set<std::string> wordsOf(const fs::path& file) {
    std::ifstream in(file);
    std::set<std::string> words;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        for (char& c : line)
            if (c == '(' || c == ')') c = ' ';
        std::istringstream split(line);
        for (std::string word; split >> word;)
            words.insert(word);
    }
    return words;
}

// The CMakeLists.txt nearest above `source`, no higher than `top`.
fs::path listOf(const fs::path& source, const fs::path& top) {
    for (fs::path folder = source.parent_path();; folder = folder.parent_path()) {
        if (fs::exists(folder / "CMakeLists.txt")) return folder / "CMakeLists.txt";
        if (folder == top || !folder.has_relative_path()) return {};
    }
}

TEST(SourceListTest, EverySourceIsListedInItsFoldersCMakeLists) {
    const fs::path root = WUMPO_SOURCE_DIR;
    int checked = 0;
    for (const char* top : {"engine", "libs/vorn", "game", "scenes", "app", "tools"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
            ++checked;
            fs::path list = listOf(entry.path(), root / top);
            fs::path shown = fs::relative(entry.path(), root);
            if (list.empty()) {
                ADD_FAILURE() << shown.string() << ": no CMakeLists.txt in its folder or above it in " << top;
                continue;
            }
            std::string name = fs::relative(entry.path(), list.parent_path()).generic_string();
            EXPECT_TRUE(wordsOf(list).count(name)) << shown.string() << " is not listed as " << name << " in "
                                                   << fs::relative(list, root).string();
        }
    }
    EXPECT_GT(checked, 150) << "the walk should see every layer's sources";
}

} // namespace
