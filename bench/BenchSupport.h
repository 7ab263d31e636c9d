#pragma once

// What every benchmark here needs besides Google Benchmark: a steady clock
// read in seconds or milliseconds, the shipped data folder, and scene files
// written once into the temporary folder for the whole program.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

inline double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The repository's data/ folder, as scripts/content writes it. The build names it (a path from
// __FILE__ would turn relative under a compiler cache's base folder).
inline const std::filesystem::path& shippedData() {
    static const std::filesystem::path data = WUMPO_DATA;
    return data;
}

// Writes `contents` to `name` in the temporary folder and gives its path.
inline std::filesystem::path writeTemporaryFile(const std::string& name, const std::string& contents) {
    std::filesystem::path file = std::filesystem::temp_directory_path() / name;
    std::ofstream(file) << contents;
    return file;
}

} // namespace bench
