#include "engine/store/UserDefaults.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <tinyxml2.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr const char* kFileName = "settings.xml";
constexpr const char* kRootElement = "settings";
constexpr const char* kIntegerType = "integer";
constexpr const char* kBoolType = "bool";
constexpr const char* kStringType = "string";

bool isKnownType(const char* type) {
    return std::strcmp(type, kIntegerType) == 0 || std::strcmp(type, kBoolType) == 0 ||
           std::strcmp(type, kStringType) == 0;
}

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

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// A name next to `path` that no file has yet.
std::string freeBrokenName(const std::string& path) {
    std::string base = path + ".broken-" + timestamp();
    std::string candidate = base;
    std::error_code error;
    for (int suffix = 1; fs::exists(candidate, error); ++suffix)
        candidate = base + "-" + std::to_string(suffix);
    return candidate;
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

UserDefaults::UserDefaults() : folder_(defaultStorageFolder()) {}

std::string UserDefaults::defaultStorageFolder() {
    // Relative XDG paths are to be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return (fs::path(dataHome) / "wumpo-zuff").string();
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return (fs::path(home) / ".local" / "share" / "wumpo-zuff").string();
    return {};
}

void UserDefaults::setStorageFolder(std::string folder) {
    folder_ = std::move(folder);
    load();
}

std::string UserDefaults::filePath() const {
    return folder_.empty() ? std::string() : (fs::path(folder_) / kFileName).string();
}

void UserDefaults::loadIfNeeded() {
    if (!loaded_) load();
}

void UserDefaults::load() {
    entries_.clear();
    loaded_ = true;
    dirty_ = false;
    savingBlocked_ = false;
    writeFailureReported_ = false;
    if (folder_.empty()) return;

    std::string path = filePath();
    std::error_code error;
    if (!fs::exists(path, error)) return; // first start
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        keepBrokenFileAside("it cannot be read");
        return;
    }
    std::string reason;
    if (!parse(bytes, reason)) keepBrokenFileAside(reason);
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
}

const UserDefaults::Entry* UserDefaults::find(const std::string& key) {
    loadIfNeeded();
    auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
}

void UserDefaults::set(const std::string& key, const char* type, std::string text) {
    loadIfNeeded();
    Entry& entry = entries_[key];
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
    return std::string(printer.CStr(), static_cast<std::size_t>(printer.CStrSize() - 1));
}

bool UserDefaults::flush() {
    loadIfNeeded();
    if (savingBlocked_) return false;
    if (folder_.empty()) {
        reportWriteFailure("no storage folder: neither XDG_DATA_HOME nor HOME is set");
        return false;
    }
    if (!dirty_) return true;
    if (!writeAtomically(serialize())) return false;
    dirty_ = false;
    writeFailureReported_ = false;
    return true;
}

bool UserDefaults::writeAtomically(const std::string& bytes) {
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) {
        reportWriteFailure("cannot create the folder: " + error.message());
        return false;
    }
    std::string path = filePath();
    std::string temporary = path + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        reportWriteFailure(std::strerror(errno));
        return false;
    }
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int failure = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        if (written) failure = errno;
        ::unlink(temporary.c_str());
        reportWriteFailure(std::strerror(failure));
        return false;
    }
    syncFolder(folder_);
    return true;
}

void UserDefaults::reportWriteFailure(const std::string& what) {
    if (writeFailureReported_) return;
    writeFailureReported_ = true;
    log("UserDefaults: cannot save settings to %s (%s); the game goes on without saving",
        filePath().empty() ? "<no folder>" : filePath().c_str(), what.c_str());
}

} // namespace engine
