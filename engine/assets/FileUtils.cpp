/*
 * Turns resource names into paths and reads or writes whole files through POSIX calls. A name goes
 * through the lookup table, then the search folders taken relative to the root, and the path found
 * is opened, checked and read under a size cap. The root, folders and table are state of one
 * shared object, so they must be set before the names that depend on them are asked for. Readers
 * pass a status and reason up in a FileRead; the calls that return a plain string log the reason
 * instead.
 */
#include "engine/assets/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/assets/Plist.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Log.h"
#include "engine/core/Values.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// The error_code overload keeps a path that cannot be examined from throwing; it counts as no
// regular file.
bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

FileRead failed(FileRead::Status status, std::string error) { return FileRead{status, {}, std::move(error)}; }

std::string tooLarge(std::size_t size, std::size_t limit) {
    return "too large (" + std::to_string(size) + " bytes, at most " + std::to_string(limit) + ")";
}

// Reads at most limit + 1 bytes, so that a file that grew past the cap since
// it was measured is still refused.
FileRead readOpenFile(int fd, std::size_t size, std::size_t limit) {
    FileRead result{FileRead::Status::Read, {}, {}};
    // The byte beyond the measured size lets the end be seen without growing: a 100-byte file gets
    // a 101-byte buffer, the first read can fill 100, and the next returns 0.
    result.bytes.resize(size + 1 > limit ? limit + 1 : size + 1);
    std::size_t done = 0;
    for (;;) {
        // A full buffer means the file is longer than measured. It doubles up to limit + 1, so
        // holding more than limit bytes proves the file too large.
        if (done == result.bytes.size()) {
            if (done > limit) return failed(FileRead::Status::TooLarge, tooLarge(done, limit));
            result.bytes.resize(std::min(limit + 1, done * 2));
        }
        ssize_t step = ::read(fd, result.bytes.data() + done, result.bytes.size() - done);
        if (step < 0 && errno == EINTR) continue;
        if (step < 0) return failed(FileRead::Status::Unreadable, std::strerror(errno));
        if (step == 0) break;
        done += static_cast<std::size_t>(step);
    }
    // Drops the spare byte, and more if the file shrank after it was measured.
    result.bytes.resize(done);
    return result;
}

} // namespace

FileUtils& FileUtils::shared() {
    static FileUtils utils;
    return utils;
}

// Kept absolute, so that a path found here is found again when it is asked for
// by that name (frame lists name their textures by the path they came from).
void FileUtils::setResourceRoot(std::string root) {
    std::error_code error;
    // A relative root is fixed against the working directory of this moment; an empty one stays
    // empty, so relative folders follow the working directory at each search.
    fs::path absolute = root.empty() ? fs::path() : fs::absolute(root, error);
    root_ = error ? std::move(root) : absolute.lexically_normal().string();
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) { searchPaths_ = std::move(paths); }

void FileUtils::setFilenameLookupDictionary(std::map<std::string, std::string> lookup) {
    lookup_ = std::move(lookup);
}

void FileUtils::loadFilenameLookupDictionaryFromFile(const std::string& plistName) {
    Dictionary* root = dictionaryFromPlistFile(plistName);
    // On this return and the next, the table already set stays in force; a successful load
    // replaces it whole rather than merging.
    if (!root) return;
    Dictionary* filenames = root->dictionaryForKey("filenames");
    if (!filenames) {
        log("FileUtils: %s has no \"filenames\" dictionary", plistName.c_str());
        return;
    }
    std::map<std::string, std::string> lookup;
    for (const Dictionary::Entry& entry : *filenames)
        if (auto* shipped = dynamic_cast<String*>(entry.second)) lookup[entry.first] = shipped->str();
    setFilenameLookupDictionary(std::move(lookup));
}

// A mapped name is resolved once, not looked up again. If its file is absent, the original name is
// still tried, and an empty result means neither was found.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    auto mapped = lookup_.find(name);
    if (mapped != lookup_.end()) {
        std::string found = resolveInSearchPaths(mapped->second);
        if (!found.empty()) return found;
    }
    return resolveInSearchPaths(name);
}

std::string FileUtils::resolveInSearchPaths(const std::string& name) const {
    fs::path requested(name);
    if (requested.is_absolute()) return isRegularFile(requested) ? name : std::string();

    fs::path root = root_.empty() ? fs::path() : fs::path(root_);
    // With root /app/res, folder "hd" and name "a.png" give /app/res/hd/a.png; an absolute folder
    // ignores the root.
    auto candidate = [&](const std::string& folder) {
        fs::path base(folder);
        if (base.is_relative()) base = root / base;
        return base / requested;
    };
    // The root itself is searched only when no folders are set or when one of them leads to it,
    // such as an empty entry.
    if (searchPaths_.empty()) {
        fs::path path = candidate("");
        return isRegularFile(path) ? path.lexically_normal().string() : std::string();
    }
    // Order matters: the first folder holding the file wins.
    for (const std::string& folder : searchPaths_) {
        fs::path path = candidate(folder);
        if (isRegularFile(path)) return path.lexically_normal().string();
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::string FileUtils::getFileData(const std::string& name) const {
    FileRead read = readResource(name);
    if (read.status == FileRead::Status::Missing)
        log("FileUtils: file %s not found", name.c_str());
    else if (!read.ok())
        log("FileUtils: cannot read %s: %s", name.c_str(), read.error.c_str());
    // Empty both for a failed read and for an empty file; readResource tells them apart.
    return std::move(read.bytes);
}

FileRead FileUtils::readResource(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (!path.empty()) return readRegularFile(path);
    // The search skips what is not a regular file; a name given whole is
    // read anyway, so that what stands there is named.
    if (fs::path(name).is_absolute()) return readRegularFile(name);
    return failed(FileRead::Status::Missing, "not found");
}

// Takes the path as it stands, with no lookup or search folders.
std::string FileUtils::readFile(const std::string& path, std::size_t limit) {
    FileRead read = readRegularFile(path, limit);
    if (!read.ok()) log("FileUtils: cannot read %s: %s", path.c_str(), read.error.c_str());
    return std::move(read.bytes);
}

FileRead FileUtils::readRegularFile(const std::string& path, std::size_t limit) {
    // Non-blocking, so that opening a pipe with no writer returns at once.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // ENOTDIR means a parent in the path is not a folder, so the file cannot exist either.
        if (errno == ENOENT || errno == ENOTDIR) return failed(FileRead::Status::Missing, "no such file");
        return failed(FileRead::Status::Unreadable, std::strerror(errno));
    }
    struct stat info {};
    FileRead result;
    // Measures the open descriptor rather than the path, so the checks apply to the very file that
    // is read. Each result is built before close, which may change errno.
    if (::fstat(fd, &info) != 0)
        result = failed(FileRead::Status::Unreadable, std::strerror(errno));
    else if (!S_ISREG(info.st_mode))
        result = failed(FileRead::Status::NotRegular, "not a regular file");
    else if (static_cast<std::size_t>(info.st_size) > limit)
        result = failed(FileRead::Status::TooLarge, tooLarge(static_cast<std::size_t>(info.st_size), limit));
    else
        result = readOpenFile(fd, static_cast<std::size_t>(info.st_size), limit);
    ::close(fd);
    return result;
}

// Creates the file or empties an existing one on opening, so empty input leaves an empty file. The
// error is set only when false is returned.
bool FileUtils::writeFile(const std::string& path, std::string_view bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    int failure = 0;
    // A write may take only part: if 4 of 10 bytes go out, the next call starts at offset 4. An
    // interrupted call is repeated without moving on.
    for (std::size_t done = 0; done < bytes.size() && failure == 0;) {
        ssize_t step = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (step < 0 && errno == EINTR) continue;
        if (step < 0) failure = errno;
        if (step == 0) failure = EIO; // nothing taken and no reason given
        if (step > 0) done += static_cast<std::size_t>(step);
    }
    // Some file systems report a failed write only at close; an earlier failure keeps its own
    // reason.
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0) return true;
    error = std::strerror(failure);
    return false;
}

void FileUtils::reset() {
    root_.clear();
    searchPaths_.clear();
    lookup_.clear();
}

} // namespace engine
