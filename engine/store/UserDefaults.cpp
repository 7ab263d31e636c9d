#include "engine/store/UserDefaults.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <tinyxml2.h>
#include <unistd.h>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/store/BackgroundWriter.h"
#include "engine/store/FileLock.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr const char* kFileName = "settings.xml";
constexpr const char* kLockSuffix = ".lock";
constexpr const char* kTemporarySuffix = ".tmp"; // + "-<pid>-<unique>"; alone: left by older builds
constexpr const char* kBrokenSuffix = ".broken-";
constexpr std::size_t kBrokenCopiesKept = 3;
constexpr const char* kRootElement = "settings";
constexpr const char* kIntegerType = "integer";
constexpr const char* kBoolType = "bool";
constexpr const char* kStringType = "string";

bool isKnownType(const char* type) {
    return std::strcmp(type, kIntegerType) == 0 || std::strcmp(type, kBoolType) == 0 ||
           std::strcmp(type, kStringType) == 0;
}

// The whole text must be a number in the range of int: "12abc", " 12", "+12" and an empty text
// fail. "true" and "false" count as 1 and 0. After a failure value may already have been changed
// ("12abc" leaves 12), so callers must fall back on their own default.
bool parseInteger(const std::string& text, int& value) {
    if (text == "true" || text == "false") {
        value = text == "true" ? 1 : 0;
        return true;
    }
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty();
}

bool parseBool(const std::string& text, bool& value) {
    int number = 0;
    if (!parseInteger(text, number)) return false;
    value = number != 0;
    return true;
}

// UTC and of fixed width, so that comparing the texts orders them by time whatever the local time
// zone; brokenCopies also relies on the dash being the ninth character.
std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// A copy of an unusable settings file: "settings.xml.broken-<time>", and "-<number>" after it when
// the time was taken already. Copies order by time, then number.
struct BrokenCopy {
    fs::path path;
    std::string time;
    long number = 0;

    bool operator<(const BrokenCopy& other) const {
        return std::tie(time, number) < std::tie(other.time, other.number);
    }
};

// The broken copies of `file` in its folder, oldest first. Names that are not of that form are left out.
std::vector<BrokenCopy> brokenCopies(const fs::path& file) {
    const std::string prefix = file.filename().string() + kBrokenSuffix;
    std::vector<BrokenCopy> copies;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        BrokenCopy copy{entry.path(), name.substr(prefix.size())};
        const std::size_t dash = copy.time.find('-', 9); // after "YYYYMMDD-"
        if (dash != std::string::npos) {
            const char* digits = copy.time.data() + dash + 1;
            const char* end = copy.time.data() + copy.time.size();
            auto [stop, failure] = std::from_chars(digits, end, copy.number);
            // Skipped names are neither counted nor deleted by removeOldBrokenCopies, so a copy
            // renamed to end in "-old" stays.
            if (failure != std::errc() || stop != end) continue;
            copy.time.resize(dash);
        }
        copies.push_back(std::move(copy));
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

// A name for a new broken copy of `file` that orders after every copy of the same time.
std::string freeBrokenName(const fs::path& file) {
    const std::string time = timestamp();
    const std::string base = file.string() + kBrokenSuffix + time;
    // -1 means no copy of this second. Otherwise one more than the highest number is taken, not
    // the first gap: beside a plain copy and -2 the new one is -3, as -1 would sort before -2 and
    // be deleted earlier.
    long next = -1;
    for (const BrokenCopy& copy : brokenCopies(file))
        if (copy.time == time) next = std::max(next, copy.number + 1);
    return next < 0 ? base : base + "-" + std::to_string(std::max(next, 1L));
}

// Whether the process that made the temporary file `name` ("settings.xml.tmp-<pid>-…") is gone, or is
// this one (which is not saving while it loads). A name without a process is from an older build.
bool writerIsGone(const std::string& name, std::size_t prefixLength) {
    if (name.size() == prefixLength) return true;
    if (name[prefixLength] != '-') return false;
    const char* digits = name.data() + prefixLength + 1;
    pid_t pid = 0;
    auto [stop, failure] = std::from_chars(digits, name.data() + name.size(), pid);
    if (failure != std::errc() || *stop != '-' || pid <= 0) return false;
    // Signal 0 sends nothing and only asks whether the process exists. EPERM means it does but
    // belongs to another user, so only ESRCH counts as gone.
    return pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t step = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR) continue;
        if (step <= 0) return false;
        written += static_cast<std::size_t>(step);
    }
    return true;
}

// Makes the rename itself durable. Some file systems refuse fsync on folders; the new file is in
// place either way, so a refusal is not a failed save.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

UserDefaults& UserDefaults::shared() {
    static UserDefaults store;
    return store;
}

// The writer is made first, so that it outlives every store (statics go in the reverse order).
UserDefaults::UserDefaults() : folder_(defaultStorageFolder()) { BackgroundWriter::shared(); }

UserDefaults::~UserDefaults() { BackgroundWriter::shared().finish(); }

std::string UserDefaults::defaultStorageFolder() {
    // Relative XDG paths are to be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return (fs::path(dataHome) / "wumpo-zuff").string();
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return (fs::path(home) / ".local" / "share" / "wumpo-zuff").string();
    return {};
}

// Changes not yet flushed are dropped, because load() clears the entries and the dirty mark; flush
// first to keep them in the old folder.
void UserDefaults::setStorageFolder(std::string folder) {
    folder_ = std::move(folder);
    load();
}

std::string UserDefaults::filePath() const {
    return folder_.empty() ? std::string() : (fs::path(folder_) / kFileName).string();
}

// Meaningful only with a folder set: with none it would be a bare ".lock" in the working
// directory. load() and flush() return before using it in that case.
std::string UserDefaults::lockPath() const { return filePath() + kLockSuffix; }

void UserDefaults::loadIfNeeded() {
    if (!loaded_) load();
}

void UserDefaults::load() {
    // This process's own saves land first: what is read is the newest, and none of its temporary
    // files is taken for one left behind.
    BackgroundWriter::shared().finish();
    entries_.clear();
    loaded_ = true;
    dirty_ = false;
    savingBlocked_ = false;
    writeFailureReported_ = false;
    if (folder_.empty()) return;

    // A save of another process replaces the file under the same lock: what is read here, and what
    // is moved aside or removed, is never a file in the middle of being replaced.
    FileLock lock(lockPath());
    // The game starts whatever the folder holds: nothing thrown below may leave the store.
    try {
        removeStaleTemporaries();
        readSettingsFile();
    } catch (const std::exception& failure) {
        entries_.clear();
        log("UserDefaults: cannot load %s (%s); starting from defaults", filePath().c_str(), failure.what());
    }
}

void UserDefaults::readSettingsFile() {
    // A folder, a device or a file without read permission in its place is kept aside like a
    // damaged file: the player may want it back, and a save must not meet it.
    FileRead read = FileUtils::readRegularFile(filePath(), kSmallFileLimit);
    if (read.status == FileRead::Status::Missing) return; // first start
    std::string reason = read.error;
    if (read.ok() && parse(read.bytes, reason)) return;
    keepBrokenFileAside(read.ok() ? reason : "it cannot be read: " + reason);
}

bool UserDefaults::parse(const std::string& bytes, std::string& error) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) {
        error = doc.ErrorStr();
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), kRootElement) != 0) {
        error = "no <settings> element";
        return false;
    }
    // Skipped elements do not enter entries_, so the next save drops them from the file. Of two
    // settings with the same key the later one wins.
    for (const tinyxml2::XMLElement* item = root->FirstChildElement(); item;
         item = item->NextSiblingElement()) {
        const char* key = item->Attribute("key");
        if (!isKnownType(item->Name()) || !key) {
            log("UserDefaults: skipping <%s> on line %d of %s: not a setting", item->Name(),
                item->GetLineNum(), filePath().c_str());
            continue;
        }
        const char* text = item->GetText();
        entries_[key] = Entry{item->Name(), text ? text : ""};
    }
    return true;
}

void UserDefaults::removeStaleTemporaries() {
    const fs::path file = filePath();
    const std::string prefix = file.filename().string() + kTemporarySuffix;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || !writerIsGone(name, prefix.size())) continue;
        std::error_code removal;
        if (fs::remove(entry.path(), removal))
            log("UserDefaults: removed %s, left by a save that did not finish", entry.path().c_str());
    }
}

void UserDefaults::removeOldBrokenCopies() {
    std::vector<BrokenCopy> copies = brokenCopies(filePath());
    if (copies.size() <= kBrokenCopiesKept) return;
    // The list runs from oldest to newest, so cutting it short leaves the ones to delete: with
    // five copies and three kept, the first two remain in the list.
    copies.resize(copies.size() - kBrokenCopiesKept); // the oldest
    for (const BrokenCopy& copy : copies) {
        std::error_code error;
        if (fs::remove(copy.path, error))
            log("UserDefaults: removed %s: only the %zu newest broken copies are kept", copy.path.c_str(),
                kBrokenCopiesKept);
    }
}

void UserDefaults::keepBrokenFileAside(const std::string& reason) {
    entries_.clear();
    std::string path = filePath();
    std::string aside = freeBrokenName(path);
    std::error_code error;
    fs::rename(path, aside, error);
    if (error) {
        // Saving would replace the only copy of the player's data: leave it for them to recover.
        savingBlocked_ = true;
        log("UserDefaults: %s cannot be used (%s) nor moved aside (%s); starting from defaults, settings "
            "will not be saved",
            path.c_str(), reason.c_str(), error.message().c_str());
        return;
    }
    log("UserDefaults: %s cannot be used (%s); kept as %s, starting from defaults", path.c_str(),
        reason.c_str(), aside.c_str());
    removeOldBrokenCopies();
}

const UserDefaults::Entry* UserDefaults::find(const std::string& key) {
    loadIfNeeded();
    auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
}

void UserDefaults::set(const std::string& key, const char* type, std::string text) {
    loadIfNeeded();
    Entry& entry = entries_[key];
    // Storing the same value again marks no change, so flush() has nothing to write for it. The
    // type counts too: the string "5" over the integer 5 is a change, since the type is the
    // element's name in the file.
    if (entry.type == type && entry.text == text) return;
    entry = Entry{type, std::move(text)};
    dirty_ = true;
}

int UserDefaults::getIntegerForKey(const std::string& key, int defaultValue) {
    const Entry* entry = find(key);
    int value = defaultValue;
    if (entry && !parseInteger(entry->text, value)) {
        log("UserDefaults: \"%s\" is not an integer (\"%s\"); using %d", key.c_str(), entry->text.c_str(),
            defaultValue);
        return defaultValue;
    }
    return value;
}

void UserDefaults::setIntegerForKey(const std::string& key, int value) {
    set(key, kIntegerType, std::to_string(value));
}

bool UserDefaults::getBoolForKey(const std::string& key, bool defaultValue) {
    const Entry* entry = find(key);
    bool value = defaultValue;
    if (entry && !parseBool(entry->text, value)) {
        log("UserDefaults: \"%s\" is not a boolean (\"%s\"); using %s", key.c_str(), entry->text.c_str(),
            defaultValue ? "true" : "false");
        return defaultValue;
    }
    return value;
}

void UserDefaults::setBoolForKey(const std::string& key, bool value) {
    set(key, kBoolType, value ? "true" : "false");
}

std::string UserDefaults::getStringForKey(const std::string& key, const std::string& defaultValue) {
    // Gives the stored text whatever its type: an integer 7 reads as "7", and a boolean set to
    // true as "true".
    const Entry* entry = find(key);
    return entry ? entry->text : defaultValue;
}

void UserDefaults::setStringForKey(const std::string& key, const std::string& value) {
    set(key, kStringType, value);
}

std::string UserDefaults::serialize() const {
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    tinyxml2::XMLElement* root = doc.NewElement(kRootElement);
    doc.InsertEndChild(root);
    for (const auto& [key, entry] : entries_) {
        tinyxml2::XMLElement* item = doc.NewElement(entry.type.c_str());
        item->SetAttribute("key", key.c_str());
        item->SetText(entry.text.c_str());
        root->InsertEndChild(item);
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    // CStrSize() counts the terminating null, which must not end up in the file.
    return std::string(printer.CStr(), static_cast<std::size_t>(printer.CStrSize() - 1));
}

bool UserDefaults::canSave(const std::string& path) {
    if (savingBlocked_) return false;
    if (!folder_.empty()) return true;
    reportWriteFailure(path, "no storage folder: neither XDG_DATA_HOME nor HOME is set");
    return false;
}

void UserDefaults::queueSettings() {
    if (!dirty_ && !settingsUnsaved_.exchange(false)) return;
    std::string path = filePath();
    BackgroundWriter::shared().queue(path, [this, path, bytes = serialize()] {
        bool written = writeAtomically(path, bytes);
        settingsUnsaved_ = !written;
        return written;
    });
    dirty_ = false;
}

bool UserDefaults::flush() {
    loadIfNeeded();
    if (!canSave(filePath())) return false;
    queueSettings();
    BackgroundWriter::shared().finish(filePath());
    return !settingsUnsaved_;
}

void UserDefaults::flushInBackground() {
    loadIfNeeded();
    if (canSave(filePath())) queueSettings();
}

bool UserDefaults::finishSaves() { return BackgroundWriter::shared().finish(); }

bool UserDefaults::isPlayerFileName(const std::string& name) const {
    return !name.empty() && name != kFileName && name.find('/') == std::string::npos && name[0] != '.' &&
           name.find(kLockSuffix) == std::string::npos && name.find(kTemporarySuffix) == std::string::npos;
}

std::optional<std::string> UserDefaults::playerFilePath(const std::string& name) {
    if (!isPlayerFileName(name)) {
        log("UserDefaults: \"%s\" is not a file name of the player's; not saved", name.c_str());
        return std::nullopt;
    }
    if (folder_.empty()) {
        reportWriteFailure(filePath(), "no storage folder: neither XDG_DATA_HOME nor HOME is set");
        return std::nullopt;
    }
    return (fs::path(folder_) / name).string();
}

bool UserDefaults::saveFile(const std::string& name, const std::string& bytes) {
    std::optional<std::string> path = playerFilePath(name);
    if (!path) return false;
    BackgroundWriter::shared().finish(*path); // an older save of it must not land after this one
    return writeAtomically(*path, bytes);
}

bool UserDefaults::saveFileInBackground(const std::string& name, std::string bytes) {
    std::optional<std::string> path = playerFilePath(name);
    if (!path) return false;
    BackgroundWriter::shared().queue(
        *path, [this, path = *path, bytes = std::move(bytes)] { return writeAtomically(path, bytes); });
    return true;
}

std::optional<std::string> UserDefaults::readFile(const std::string& name, std::size_t maxBytes) {
    if (folder_.empty() || !isPlayerFileName(name)) return std::nullopt;
    const std::string path = (fs::path(folder_) / name).string();
    BackgroundWriter::shared().finish(path);
    FileLock lock(lockPath());
    FileRead read = FileUtils::readRegularFile(path, maxBytes);
    if (read.ok()) return std::move(read.bytes);
    if (read.status == FileRead::Status::NotRegular || read.status == FileRead::Status::TooLarge)
        log("UserDefaults: %s is %s; ignored", path.c_str(), read.error.c_str());
    else if (read.status != FileRead::Status::Missing)
        log("UserDefaults: %s cannot be read (%s); ignored", path.c_str(), read.error.c_str());
    return std::nullopt;
}

bool UserDefaults::writeAtomically(const std::string& path, const std::string& bytes) {
    const std::string folder = fs::path(path).parent_path().string();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        reportWriteFailure(path, "cannot create the folder: " + error.message());
        return false;
    }
    // Saves of other processes wait; a temporary name of its own keeps this one's bytes its own even
    // where locks do not work.
    FileLock lock((fs::path(folder) / kFileName).string() + kLockSuffix);
    std::string temporary = path + kTemporarySuffix + "-" + std::to_string(::getpid()) + "-XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        reportWriteFailure(path, std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0644); // readable as before; the name alone is private
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int failure = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        if (written) failure = errno;
        ::unlink(temporary.c_str());
        reportWriteFailure(path, std::strerror(failure));
        return false;
    }
    syncFolder(folder);
    writeFailureReported_ = false;
    if (saved_) saved_();
    return true;
}

void UserDefaults::reportWriteFailure(const std::string& path, const std::string& what) {
    if (writeFailureReported_.exchange(true)) return;
    log("UserDefaults: cannot save settings to %s (%s); the game goes on without saving",
        path.empty() ? "<no folder>" : path.c_str(), what.c_str());
}

} // namespace engine
