#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Caps on a file read whole. Nothing the game ships comes near them; a larger
// file is damaged or not ours, and reading it could take all the memory.
inline constexpr std::size_t kDataFileLimit = std::size_t{64} << 20; // scenes, atlases, images
inline constexpr std::size_t kSmallFileLimit = std::size_t{4} << 20; // replays, settings

// What reading one file came to. Anything but `Read` leaves the bytes empty
// and says why in `error` ("no such file", "not a regular file", "too large
// (N bytes, at most M)", or the system's reason).
struct FileRead {
    enum class Status { Read, Missing, NotRegular, TooLarge, Unreadable };
    Status status = Status::Missing;
    std::string bytes;
    std::string error;

    bool ok() const { return status == Status::Read; }
};

// Finds resource files and reads them whole.
//
// A relative name is looked up in each search path in order (a relative
// search path is taken below the resource root), first under the name the
// filename lookup dictionary maps it to, if any. Absolute names are used as
// they are. The first existing file wins.
class FileUtils {
  public:
    static FileUtils& shared();

    // The folder relative search paths are taken from (the data folder).
    void setResourceRoot(std::string root);
    const std::string& resourceRoot() const { return root_; }

    // Replaces the whole list. An empty list searches the root alone.
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // Requested name -> shipped name (font and texture substitutes).
    void setFilenameLookupDictionary(std::map<std::string, std::string> lookup);
    // The same from a plist whose root dict holds a "filenames" dict of
    // strings; entries that are not strings are left out. A missing or
    // malformed file is logged and leaves the current lookup as it is.
    void loadFilenameLookupDictionaryFromFile(const std::string& plistName);

    // The full path of the first match, or "" when there is none (not logged:
    // callers probe for optional variants).
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    // The whole file's bytes. A missing or unreadable file is one log line
    // and an empty result.
    std::string getFileData(const std::string& name) const;
    // The same without the log line: the name resolved as above, then read.
    FileRead readResource(const std::string& name) const;
    // Reads a path exactly as given (no search); "" and a log line on failure.
    static std::string readFile(const std::string& path, std::size_t limit = kDataFileLimit);
    // The same without the log line, for callers that tell the cases apart.
    // Only a regular file of at most `limit` bytes is read: a folder, a device
    // or a pipe is never opened for reading, so it cannot block or run on.
    static FileRead readRegularFile(const std::string& path, std::size_t limit = kDataFileLimit);

    // Writes `bytes` as the whole file at `path` (no search). False with the
    // system's reason in `error` when any write, or the closing, fails: a
    // full disk is a failure, not an empty file reported as saved.
    static bool writeFile(const std::string& path, std::string_view bytes, std::string& error);

    // Back to the start-up state: no root, no paths, no lookup.
    void reset();

  private:
    std::string resolveInSearchPaths(const std::string& name) const;

    std::string root_;
    std::vector<std::string> searchPaths_;
    std::map<std::string, std::string> lookup_;
};

} // namespace engine
