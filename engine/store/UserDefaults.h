#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

// The player's settings and progress: integer, boolean and string values by key, kept in one file.
//
// The file is "settings.xml" in the storage folder:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <settings>
//       <integer key="current_pack">0</integer>
//       <bool key="music_muted">false</bool>
//       <string key="pack0_ratings">3|1|-1|</string>
//   </settings>
//
// One element per key; the element name is the type the value was last set with. Entries with an
// unknown element name or without a key are skipped with a log line.
//
// Reading a key stored with another type converts where the text allows it (an integer read from the
// string "12" is 12); text that does not convert gives the caller's default.
//
// Saving replaces the file atomically (a temporary file of a name of its own in the same folder,
// "settings.xml.tmp-<pid>-<unique>", fsync, rename, fsync of the folder), so a crash during `flush`
// leaves the old or the new file, never a broken one. Several processes may use one folder at once (the
// game started twice): loading and saving each hold an advisory lock on "settings.xml.lock", so a load
// never meets a file being replaced or moved aside, and whichever process saves last wins. Nobody is
// refused: a second process waits only while another one reads or writes.
//
// A file that cannot be read (a folder, a device, no read permission, over 4 MiB) or parsed is moved aside to
// a new name ("settings.xml.broken-<time>", with
// "-<number>" when that time is taken), logged, and the store starts from defaults; only the three
// newest broken copies are kept. A load also removes temporary files of saves that did not finish (their
// process is gone). A folder that cannot be created or written is logged once; the values stay in
// memory and the game goes on without saving.
class UserDefaults {
  public:
    static UserDefaults& shared();

    // Starts with the default folder, read at first use.
    UserDefaults();
    // Waits for its saves still on the background writer.
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // Switches to `folder` and reads its file now. Values set and not flushed are dropped: they
    // belonged to the previous folder.
    void setStorageFolder(std::string folder);
    const std::string& storageFolder() const { return folder_; }
    // The full path of the settings file in the current folder.
    std::string filePath() const;

    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setIntegerForKey(const std::string& key, int value);
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    void setBoolForKey(const std::string& key, bool value);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setStringForKey(const std::string& key, const std::string& value);

    // Writes the values to the file when anything changed since the last read or write. Returns
    // whether the file holds the current values afterwards.
    bool flush();
    // The same save on the process's background writer (BackgroundWriter): the values are taken now,
    // the file is written on the writer's thread, so a frame that saves does not wait for the disk.
    // A newer save replaces one still waiting; `finishSaves` (or the end of the program) waits for them.
    // A save that fails is logged and tried again with the next flush.
    void flushInBackground();
    // Waits for the saves on the background writer; whether they all succeeded.
    bool finishSaves();
    // The player's other files in the storage folder (a level's ghost): `name` is a plain file name
    // (no folder, not the settings file's). Saving replaces the file atomically, under the lock, as the
    // settings are saved, then calls the saved hook; it returns whether the file holds `bytes`.
    bool saveFile(const std::string& name, const std::string& bytes);
    // The same on the background writer, as flushInBackground saves the settings; false when `name`
    // cannot be saved at all.
    bool saveFileInBackground(const std::string& name, std::string bytes);
    // The file's bytes; nothing when it is absent, or (logged) not a regular file, larger than
    // `maxBytes`, or unreadable.
    std::optional<std::string> readFile(const std::string& name, std::size_t maxBytes);

    // Called after each save that replaced the file, on the thread that wrote it: where the folder lives
    // in memory (a browser page, which has no background thread), the hook copies it to lasting storage.
    void setSavedHook(std::function<void()> hook) { saved_ = std::move(hook); }

    // $XDG_DATA_HOME/wumpo-zuff, else ~/.local/share/wumpo-zuff ("" when neither is known).
    static std::string defaultStorageFolder();

  private:
    struct Entry {
        std::string type; // "integer", "bool" or "string"
        std::string text;
    };

    void loadIfNeeded();
    void load();
    void readSettingsFile();
    bool parse(const std::string& bytes, std::string& error);
    void keepBrokenFileAside(const std::string& reason);
    void removeOldBrokenCopies();
    void removeStaleTemporaries();
    std::string lockPath() const;
    void set(const std::string& key, const char* type, std::string text);
    const Entry* find(const std::string& key);
    std::string serialize() const;
    // False when nothing can be saved (logged).
    bool canSave(const std::string& path);
    void queueSettings();
    // Runs on the background writer's thread: it reads only its arguments and the atomic flags.
    bool writeAtomically(const std::string& path, const std::string& bytes);
    bool isPlayerFileName(const std::string& name) const;
    // Where the player's file `name` goes; none (logged) when it cannot be saved.
    std::optional<std::string> playerFilePath(const std::string& name);
    void reportWriteFailure(const std::string& path, const std::string& what);

    std::string folder_;
    std::map<std::string, Entry> entries_;
    bool loaded_ = false;
    bool dirty_ = false;
    // Set when a file that could not be read could not be moved aside either: writing would destroy it.
    bool savingBlocked_ = false;
    std::atomic<bool> writeFailureReported_{false};
    // The last background save of the settings failed: the next flush writes them again.
    std::atomic<bool> settingsUnsaved_{false};
    std::function<void()> saved_;
};

} // namespace engine
