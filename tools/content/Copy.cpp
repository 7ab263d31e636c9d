/*
 * Mirrors a folder tree in two steps: the files are listed and sorted, then copied one by one. A
 * failure is reported and remembered in the result, and the remaining files are still tried.
 */
#include "Copy.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace content {

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> filesBelow(const fs::path& root, bool& ok) {
    std::vector<fs::path> found;
    std::error_code error;
    // The error is tested before the iterator is used, and a listing that breaks off part-way
    // still returns the files found so far, with ok turned false.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file()) found.push_back(it->path());
    if (error) {
        std::fprintf(stderr, "content: cannot list %s: %s\n", root.c_str(), error.message().c_str());
        ok = false;
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

bool copyTree(const fs::path& from, const fs::path& to) {
    std::error_code error;
    if (!fs::is_directory(from, error)) return true;
    bool ok = true;
    for (const fs::path& file : filesBelow(from, ok)) {
        fs::path target = to / fs::relative(file, from);
        // Each call sets error afresh, so one file's failure does not carry over to the next.
        fs::create_directories(target.parent_path(), error);
        if (!error) fs::copy_file(file, target, fs::copy_options::overwrite_existing, error);
        if (error) {
            std::fprintf(stderr, "content: cannot copy %s to %s: %s\n", file.c_str(), target.c_str(),
                         error.message().c_str());
            ok = false;
            continue;
        }
        std::printf("content: %s -> %s\n", file.c_str(), target.c_str());
    }
    return ok;
}

} // namespace content
