#pragma once

// What every benchmark here needs besides Google Benchmark: a steady clock
// read in seconds or milliseconds, the shipped data folder, and scene files
// written once into the temporary folder for the whole program.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <stdlib.h>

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

// A fresh folder in the temporary folder (its name starts with `prefix`),
// removed with what it holds when let go; the path is empty when it could
// not be made.
class TemporaryFolder {
  public:
    explicit TemporaryFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

} // namespace bench
