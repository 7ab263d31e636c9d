/*
 * Builds a text record of all regular files below a folder, one hash and path a line, so that two
 * states of the folder can be compared as strings.
 */
#include "SourceRecord.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace content {

namespace fs = std::filesystem;

namespace {

std::string hashOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // The cast matters where char is signed: a byte above 127 would otherwise flip the upper bits
    // of the hash too.
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it)
        hash = (hash ^ std::uint8_t(*it)) * 0x100000001b3ull;
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace

std::string sourceRecord(const fs::path& content) {
    std::vector<std::string> files;
    // Forward slashes on every platform keep the record the same.
    for (const auto& entry : fs::recursive_directory_iterator(content))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), content).generic_string());
    // Directory order is unspecified, so equal folders could otherwise give different records.
    std::sort(files.begin(), files.end());
    std::string record;
    for (const std::string& file : files)
        record += hashOf(content / file) + " " + file + "\n";
    return record;
}

} // namespace content
