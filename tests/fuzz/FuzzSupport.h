#pragma once

// What the harnesses share: a quiet log, a scratch folder of the process's
// own for loaders that read files by name, and an empty autorelease pool
// after each input.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"

namespace fuzz {

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Log lines go nowhere: a loader's complaints about broken input are the
// expected outcome, and writing them would slow every run.
inline void quietLog() {
    static bool done = [] {
        engine::setLogToStderr(false);
        return true;
    }();
    (void)done;
}

// A folder below the system temp folder for this process, removed at exit.
class ScratchFolder {
  public:
    static ScratchFolder& shared() {
        static ScratchFolder folder;
        return folder;
    }
    const std::filesystem::path& path() const { return path_; }
    // Writes bytes to name in the folder and returns the full path.
    std::string write(const std::string& name, std::string_view bytes) const {
        std::string file = (path_ / name).string();
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    // Removes everything the last input left in the folder.
    void clear() const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
    }

  private:
    ScratchFolder() {
        path_ = std::filesystem::temp_directory_path() / ("wumpo_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::filesystem::path path_;
};

// Everything an input made dies before the next one (a leak then shows).
inline void drainPool() { engine::AutoreleasePool::shared().drain(); }

} // namespace fuzz
