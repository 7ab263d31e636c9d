/*
 * Drives a settings store through real files in a temporary folder and compares what comes back
 * with what was put in. The usual path is to point a store at the folder, set values and flush,
 * then read the bytes directly or through a second store, which has nothing in memory and must
 * take its values from disk. Damage, missing permissions, forked processes and a held lock are
 * then put in that path. A LogCapture has to exist before the load or save whose lines it counts.
 * Permission bits are set before root privileges are dropped, since the unprivileged user does not
 * own the folders.
 */
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <tinyxml2.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/store/FileLock.h"
#include "engine/store/UserDefaults.h"
#include "support/EngineTest.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::UserDefaults;

namespace {

std::string readBytes(const fs::path& path) {
    // A file that cannot be opened reads as an empty string, so a comparison with real content
    // also fails when the file is absent.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, so a store
    // loading on the next line sees the complete bytes.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Files in `folder` whose name starts with `prefix`.
std::vector<fs::path> filesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    // Only a match at position 0 counts, and a name equal to the prefix matches too:
    // "settings.xml.tmp" finds both that file and "settings.xml.tmp-1-g7h8i9". The folder must
    // exist, because the iterator throws otherwise, and the order of the result is unspecified.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    return found;
}

// A folder everybody may read and nobody but root may write to. The group bits count as well: a
// test run as root keeps root's group.
constexpr fs::perms readOnlyForAll = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

// Permission bits do not bind root, so a test run as root does its checks as "nobody" for a while
// (the test folders are opened to others for it).
class WithoutPrivileges {
  public:
    // Does nothing for an ordinary user, who is already bound by permission bits. For root it
    // first opens `root` to others, because mkdtemp creates it for its owner alone and the
    // switched user could not even enter it.
    explicit WithoutPrivileges(const fs::path& root) {
        if (geteuid() != 0) return;
        fs::permissions(root, fs::perms::owner_all | readOnlyForAll);
        // Only the effective user changes. The real user stays root, which is what lets the
        // destructor switch back. If the call fails, bound() reports false and the caller has to
        // skip its checks.
        switched_ = seteuid(kNobody) == 0;
    }
    ~WithoutPrivileges() {
        if (switched_) seteuid(0);
    }
    // A copy would switch back to root when it is destroyed, while the first object still counts
    // on being unprivileged.
    WithoutPrivileges(const WithoutPrivileges&) = delete;
    WithoutPrivileges& operator=(const WithoutPrivileges&) = delete;
    // Whether permission bits now bind this process.
    bool bound() const { return geteuid() != 0; }

  private:
    static constexpr uid_t kNobody = 65534;
    bool switched_ = false;
};

// Gives each test its own `root`, with the store's `folder` below it. `folder` is deliberately not
// created here, so a test that puts files there itself must create it first, while a test that
// only saves also checks that the store creates it.
class UserDefaultsTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        char pattern[] = "/tmp/wumpo-store-XXXXXX";
        // mkdtemp replaces the X's in the array itself, so the pattern must be a writable array
        // and is read back only after the call.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        folder = root / "save";
    }
    void TearDown() override {
        std::error_code error;
        // Tests may leave folders without write permission, and remove_all could not empty those
        // for an ordinary user. The overloads with an error code keep a failed cleanup from
        // throwing.
        fs::permissions(root, fs::perms::owner_all, error);
        if (fs::exists(folder, error)) fs::permissions(folder, fs::perms::owner_all, error);
        fs::remove_all(root, error);
        EngineTest::TearDown();
    }

    // A valid settings file with three values, as the store writes it.
    std::string savedFile() {
        UserDefaults store;
        store.setStorageFolder(folder.string());
        store.setIntegerForKey("current_pack", 2);
        store.setBoolForKey("music_muted", true);
        store.setStringForKey("pack0_ratings", "3|1|-1|");
        // An EXPECT rather than an ASSERT, because ASSERT macros return without a value and cannot
        // stand in a function that returns a string.
        EXPECT_TRUE(store.flush());
        return readBytes(folder / "settings.xml");
    }

    fs::path root;
    fs::path folder;
};

TEST_F(UserDefaultsTest, ValuesSurviveARestartThroughTheFile) {
    // Spaces at both ends, markup characters, both kinds of quote, a tab and a non-ASCII letter:
    // text that an XML writer or reader could trim, collapse or leave unescaped.
    const std::string tricky = "  <a & \"b\"> 'c' \t|ü|  ";
    {
        UserDefaults store;
        store.setStorageFolder(folder.string()); // does not exist yet
        store.setIntegerForKey("negative", -17);
        store.setBoolForKey("flag", true);
        store.setStringForKey("tricky", tricky);
        store.setStringForKey("empty", "");
        EXPECT_TRUE(store.flush());
    }
    UserDefaults restarted;
    restarted.setStorageFolder(folder.string());
    EXPECT_EQ(restarted.getIntegerForKey("negative"), -17);
    EXPECT_TRUE(restarted.getBoolForKey("flag"));
    EXPECT_EQ(restarted.getStringForKey("tricky"), tricky);
    // The default "absent" tells a stored empty string from a missing key: only a key that was
    // really kept gives "" here.
    EXPECT_EQ(restarted.getStringForKey("empty", "absent"), "");
    EXPECT_EQ(restarted.getIntegerForKey("missing", 5), 5);
    EXPECT_FALSE(restarted.getBoolForKey("missing"));
    EXPECT_EQ(restarted.getStringForKey("missing", "dflt"), "dflt");
}

TEST_F(UserDefaultsTest, FileIsOneElementPerKeyNamedByType) {
    // The bytes are parsed with tinyxml2 directly, not through a store, so a mistake made alike in
    // saving and loading cannot cancel itself out.
    std::string bytes = savedFile();
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(bytes.data(), bytes.size()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* root = doc.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Name(), "settings");
    std::vector<std::string> seen;
    for (const auto* item = root->FirstChildElement(); item; item = item->NextSiblingElement())
        seen.push_back(std::string(item->Name()) + " " + item->Attribute("key") + "=" + item->GetText());
    // The keys were set in this order, which is also their alphabetical order, so the check holds
    // for either way of ordering the elements.
    EXPECT_EQ(seen, (std::vector<std::string>{"integer current_pack=2", "bool music_muted=true",
                                              "string pack0_ratings=3|1|-1|"}));
    EXPECT_TRUE(filesStartingWith(folder, "settings.xml.tmp").empty());
}

TEST_F(UserDefaultsTest, ValuesReadWithAnotherTypeConvertWhereTheTextAllows) {
    UserDefaults store;
    store.setStorageFolder(folder.string());
    store.setStringForKey("number", "12");
    store.setStringForKey("word", "abc");
    store.setBoolForKey("yes", true);
    store.setIntegerForKey("zero", 0);
    // Captures from here on, so that the conversions that succeed can be shown to be silent before
    // the failing one is tried.
    LogCapture logged;
    EXPECT_EQ(store.getIntegerForKey("number"), 12);
    EXPECT_EQ(store.getIntegerForKey("yes"), 1);
    // The default is true, so false can only come from the stored 0.
    EXPECT_FALSE(store.getBoolForKey("zero", true));
    EXPECT_EQ(store.getStringForKey("zero"), "0");
    EXPECT_TRUE(logged.lines().empty());
    // "abc" has no integer reading, so the caller's default 4 comes back, together with exactly
    // one line that names the key.
    EXPECT_EQ(store.getIntegerForKey("word", 4), 4);
    EXPECT_EQ(logged.count("\"word\" is not an integer"), 1u);
}

TEST_F(UserDefaultsTest, DefaultFolderFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may no longer be valid after setenv. Later `oldXdg`
    // is only compared with null, to tell an unset variable from an empty one.
    std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(UserDefaults::defaultStorageFolder(), "/data/home/wumpo-zuff");
    // A relative path does not count as a data folder, so the result falls back to the one below
    // HOME. HOME must be set for this test, as a std::string cannot be built from null.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(UserDefaults::defaultStorageFolder(),
              std::string(std::getenv("HOME")) + "/.local/share/wumpo-zuff");

    // The default store reads its file at first use.
    savedFile();
    // The saved folder takes the name that the default path ends in. With XDG_DATA_HOME set to
    // `root`, a store that is never given a folder has to find the file by itself.
    fs::rename(folder, root / "wumpo-zuff");
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    UserDefaults store;
    EXPECT_EQ(store.getIntegerForKey("current_pack"), 2);

    // The environment belongs to the whole process, so it is put back for the tests that run after
    // this one.
    if (oldXdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST_F(UserDefaultsTest, UnknownEntriesAreSkippedWithALogLine) {
    fs::create_directories(folder);
    // Two of the four entries are unusable: the float, whose type is unknown, and the integer
    // without a key. The valid bool after them shows that loading goes on past a bad entry.
    writeBytes(folder / "settings.xml", "<settings><integer key=\"a\">3</integer><float key=\"b\">1.5</float>"
                                        "<integer>7</integer><bool key=\"c\">true</bool></settings>");
    LogCapture logged;
    UserDefaults store;
    store.setStorageFolder(folder.string());
    EXPECT_EQ(store.getIntegerForKey("a"), 3);
    EXPECT_TRUE(store.getBoolForKey("c"));
    EXPECT_EQ(store.getStringForKey("b", "none"), "none");
    EXPECT_EQ(logged.count("not a setting"), 2u);
}

TEST_F(UserDefaultsTest, BrokenFileIsKeptAsideAndTheStoreStartsFromDefaults) {
    std::string valid = savedFile();
    std::string garbage;
    // The fixed seed gives the same 300 bytes on every run, so a failure can be repeated.
    std::mt19937 random(11);
    for (int i = 0; i < 300; ++i)
        garbage.push_back(static_cast<char>(random() & 0xff));
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The last case is well-formed XML that even holds the key asked for, but its root element is
    // not "settings". It has to be refused as a whole, otherwise 1 would come back instead of the
    // default.
    const std::vector<Case> cases = {
        {"cut in half", valid.substr(0, valid.size() / 2)},
        {"garbage", garbage},
        {"empty", ""},
        {"another document",
         "<?xml version=\"1.0\"?><profile><integer key=\"current_pack\">1</integer></profile>"},
    };
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        writeBytes(folder / "settings.xml", broken.bytes);
        LogCapture logged;
        UserDefaults store;
        store.setStorageFolder(folder.string());
        // The default -1 is a value that none of these files holds, so getting it proves that
        // nothing was taken from the broken file.
        EXPECT_EQ(store.getIntegerForKey("current_pack", -1), -1);
        EXPECT_EQ(logged.count("cannot be used"), 1u);
        std::vector<fs::path> aside = filesStartingWith(folder, "settings.xml.broken-");
        // An ASSERT, since the lines below index the first element.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0]), broken.bytes);

        // Saving afterwards writes a fresh file and leaves the kept copy alone.
        store.setIntegerForKey("current_pack", 0);
        EXPECT_TRUE(store.flush());
        UserDefaults restarted;
        restarted.setStorageFolder(folder.string());
        // Saved as 0 and read with the default -1, so a fresh file that was never written would
        // show.
        EXPECT_EQ(restarted.getIntegerForKey("current_pack", -1), 0);
        EXPECT_EQ(readBytes(aside[0]), broken.bytes);
    }
}

// Whatever stands where the file should be, the game starts: one line, the entry kept aside as it
// is, defaults, and the next save writes a fresh file.
TEST_F(UserDefaultsTest, EntryThatCannotBeReadIsKeptAsideAndTheStoreStartsFromDefaults) {
    // `make` puts the entry where the settings file should be, and `isTheSame` checks the copy
    // kept aside without needing to open an entry that would block, never end or be forbidden.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::function<bool(const fs::path&)> isTheSame;
        bool unprivileged = false;
    };
    const std::vector<Case> cases = {
        {"a folder",
         [](const fs::path& path) {
             // The file inside shows that the folder was moved with its contents, not emptied or
             // created again.
             fs::create_directories(path);
             writeBytes(path / "inside", "kept");
         },
         [](const fs::path& path) { return fs::is_directory(path) && readBytes(path / "inside") == "kept"; }},
        {"a pipe", [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
         [](const fs::path& path) { return fs::is_fifo(fs::symlink_status(path)); }},
        {"a device", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); },
         [](const fs::path& path) { return fs::read_symlink(path) == "/dev/zero"; }},
        {"an endless size", [](const fs::path& path) { writeBytes(path, std::string((4u << 20) + 1, ' ')); },
         [](const fs::path& path) { return fs::file_size(path) == (4u << 20) + 1; }},
        {"no read permission",
         [](const fs::path& path) {
             // This text is 11 bytes long. Only the size is checked afterwards, because it can be
             // read without permission to open the file.
             writeBytes(path, "<settings/>");
             fs::permissions(path, fs::perms::none);
             // Renaming needs write permission on the folder, not on the file. The unprivileged
             // user must have it here, or the file could not be moved aside.
             fs::permissions(path.parent_path(), fs::perms::all);
         },
         [](const fs::path& path) { return fs::file_size(path) == 11; }, true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        entry.make(folder / "settings.xml");
        // Built in place only for the case that needs it. It is destroyed at the end of each pass,
        // also on `continue`, so the next pass clears the folder with the original privileges
        // again.
        std::optional<WithoutPrivileges> unprivileged;
        if (entry.unprivileged) {
            unprivileged.emplace(root);
            if (!unprivileged->bound()) continue; // root that cannot give up its privileges
        }
        LogCapture logged;
        UserDefaults store;
        store.setStorageFolder(folder.string());
        EXPECT_EQ(store.getIntegerForKey("current_pack", -1), -1);
        // Exactly one line in total, so no second complaint may come from another step of the same
        // load.
        EXPECT_EQ(logged.lines().size(), 1u);
        EXPECT_EQ(logged.count("cannot be used (it cannot be read"), 1u);
        std::vector<fs::path> aside = filesStartingWith(folder, "settings.xml.broken-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(entry.isTheSame(aside[0]));

        store.setIntegerForKey("current_pack", 0);
        EXPECT_TRUE(store.flush());
        UserDefaults restarted;
        restarted.setStorageFolder(folder.string());
        EXPECT_EQ(restarted.getIntegerForKey("current_pack", -1), 0);
    }
}

TEST_F(UserDefaultsTest, EveryCutOfTheFileIsEitherWholeOrRejected) {
    std::string valid = savedFile();
    // The first length that still contains the complete closing tag, which is 11 characters long.
    // If the tag began at 150, cuts of 161 bytes or more would count as whole, as they lose only
    // what follows the tag.
    std::size_t wholeFrom = valid.find("</settings>") + std::string("</settings>").size();
    for (std::size_t length = 0; length < valid.size(); ++length) {
        SCOPED_TRACE(length);
        fs::remove_all(folder);
        fs::create_directories(folder);
        writeBytes(folder / "settings.xml", valid.substr(0, length));
        LogCapture logged;
        UserDefaults store;
        store.setStorageFolder(folder.string());
        bool whole = length >= wholeFrom;
        // A shorter cut may already contain the complete current_pack element, yet its value must
        // not be used: a load takes the whole file or nothing from it.
        EXPECT_EQ(store.getIntegerForKey("current_pack", -1), whole ? 2 : -1);
        EXPECT_EQ(store.getStringForKey("pack0_ratings"), whole ? "3|1|-1|" : "");
        EXPECT_EQ(logged.count("cannot be used"), whole ? 0u : 1u);
    }
}

// The hook sees the new file in place, once per save that wrote one.
TEST_F(UserDefaultsTest, SavedHookRunsAfterEachSaveThatReplacedTheFile) {
    // Declared before the store, so it outlives the store that holds a hook with a reference to
    // it.
    std::vector<std::string> seenByHook;
    UserDefaults store;
    store.setStorageFolder(folder.string());
    store.setSavedHook([&] { seenByHook.push_back(readBytes(folder / "settings.xml")); });
    store.setIntegerForKey("current_pack", 1);
    ASSERT_TRUE(store.flush());
    // Still true: having nothing to save counts as success, but the hook must not run for it,
    // which the count of 2 below confirms.
    EXPECT_TRUE(store.flush()); // nothing changed: nothing written
    store.setIntegerForKey("current_pack", 2);
    ASSERT_TRUE(store.flush());
    ASSERT_EQ(seenByHook.size(), 2u);
    EXPECT_NE(seenByHook[0].find(">1</integer>"), std::string::npos);
    EXPECT_NE(seenByHook[1].find(">2</integer>"), std::string::npos);

    writeBytes(root / "plain-file", "x");
    // A folder cannot be created below a regular file. This makes the save fail for root as well,
    // without any permission bits.
    store.setStorageFolder((root / "plain-file" / "save").string());
    store.setIntegerForKey("current_pack", 3);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(seenByHook.size(), 2u);
}

TEST_F(UserDefaultsTest, FolderThatCannotBeCreatedIsLoggedOnceAndValuesStayInMemory) {
    fs::create_directories(root);
    writeBytes(root / "plain-file", "x");
    LogCapture logged;
    UserDefaults store;
    store.setStorageFolder((root / "plain-file" / "save").string());
    store.setIntegerForKey("touch_controls", 1);
    EXPECT_FALSE(store.flush());
    // The second value makes the store try again. The failure must be reported again by flush, but
    // not by another log line.
    store.setIntegerForKey("touch_controls", 2);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(logged.count("cannot save settings"), 1u);
    EXPECT_EQ(store.getIntegerForKey("touch_controls"), 2);
}

TEST_F(UserDefaultsTest, UnwritableFolderIsLoggedOnceAndTheOldFileStays) {
    std::string before = savedFile();
    // Set while the test still owns the folder with its original privileges, and after savedFile,
    // which needs to write there.
    fs::permissions(folder, readOnlyForAll);
    WithoutPrivileges unprivileged(root);
    if (!unprivileged.bound()) GTEST_SKIP() << "root that cannot give up its privileges";
    LogCapture logged;
    UserDefaults store;
    store.setStorageFolder(folder.string());
    store.setIntegerForKey("current_pack", 5);
    EXPECT_FALSE(store.flush());
    store.setIntegerForKey("current_pack", 6);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(logged.count("cannot save settings"), 1u);
    EXPECT_EQ(store.getIntegerForKey("current_pack"), 6);
    // The failed saves must not have truncated or partly replaced the earlier file.
    EXPECT_EQ(readBytes(folder / "settings.xml"), before);
}

TEST_F(UserDefaultsTest, BrokenFileThatCannotBeMovedAsideIsNeverOverwritten) {
    fs::create_directories(folder);
    writeBytes(folder / "settings.xml", "<settings><integer key=");
    fs::permissions(folder, readOnlyForAll);
    WithoutPrivileges unprivileged(root);
    if (!unprivileged.bound()) GTEST_SKIP() << "root that cannot give up its privileges";
    LogCapture logged;
    UserDefaults store;
    store.setStorageFolder(folder.string());
    // Checked before any value is asked for: setStorageFolder itself reads the file and tries to
    // move it aside.
    EXPECT_EQ(logged.count("nor moved aside"), 1u);
    store.setIntegerForKey("current_pack", 1);
    // With no copy kept elsewhere, the broken file is the only trace of the player's data, so the
    // save has to fail rather than replace it.
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(readBytes(folder / "settings.xml"), "<settings><integer key=");
}

// The text saved with `round`: large enough that a kill often lands inside a write.
std::string checkText(int round) {
    // The number at the end tells apart rounds whose letters repeat: round 1 and round 27 both use
    // 'b', but end in "1" and "27".
    return std::string(8000, static_cast<char>('a' + round % 26)) + std::to_string(round);
}

// The text writer `writer` saves with its generation `generation`.
std::string generationText(int writer, int generation) {
    // Writer 1 at generation 150 gives 3000 times 'b' and then "150". Text from one save beside
    // numbers from another therefore never matches.
    return std::string(3000, static_cast<char>('a' + writer)) + std::to_string(generation);
}

// Forks a process that runs `work` and leaves with its result as exit status, never returning.
template <typename Work> pid_t forkRunning(Work work) {
    // A failed fork hands its -1 on to the caller.
    pid_t child = fork();
    if (child == 0) {
        engine::setLogToStderr(false);
        // _exit skips the exit handlers and static destructors inherited from the test program,
        // and keeps the child from running on into the remaining tests. Objects local to `work`
        // are already destroyed by then.
        _exit(work());
    }
    return child;
}

// The exit status of a child, or -1 when it did not exit by itself.
int exitStatusOf(pid_t child) {
    int status = 0;
    // Waiting also reaps the child, after which its process number no longer names a process. A
    // child ended by a signal gives -1, which the kill test expects.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(UserDefaultsTest, ConcurrentSavesNeverShowALoadAHalfWrittenFile) {
    constexpr int kWriters = 2;
    constexpr int kGenerations = 150;
    constexpr int kLoads = 300;
    // Differs from the 2 a writer returns, so the exit status tells which side failed.
    constexpr int kBadLoad = 3;
    fs::create_directories(folder);
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        // Each writer has its own store in its own process, so the two share nothing but the
        // folder.
        children.push_back(forkRunning([&, writer] {
            UserDefaults store;
            store.setStorageFolder(folder.string());
            for (int generation = 1; generation <= kGenerations; ++generation) {
                store.setIntegerForKey("writer", writer);
                store.setIntegerForKey("generation", generation);
                store.setStringForKey("check", generationText(writer, generation));
                if (!store.flush()) return 2;
            }
            return 0;
        }));
    }
    children.push_back(forkRunning([&] {
        for (int load = 0; load < kLoads; ++load) {
            LogCapture logged;
            UserDefaults reader;
            reader.setStorageFolder(folder.string());
            const int writer = reader.getIntegerForKey("writer", -1);
            const int generation = reader.getIntegerForKey("generation", -1);
            // Any line would mean that the load met a broken file or a leftover, neither of which
            // may appear while the writers are merely busy.
            if (!logged.lines().empty()) return kBadLoad;
            if (writer < 0 && reader.getStringForKey("check", "none") == "none") continue; // not saved yet
            // The three values come from one load and must belong to one save. A mix of two saves
            // would give text that does not fit the writer and generation read with it.
            if (reader.getStringForKey("check") != generationText(writer, generation)) return kBadLoad;
        }
        return 0;
    }));
    for (pid_t child : children)
        EXPECT_EQ(exitStatusOf(child), 0) << "a writer failed to save (2) or a load saw a mixed file (3)";

    UserDefaults last;
    last.setStorageFolder(folder.string());
    EXPECT_EQ(last.getIntegerForKey("generation"), kGenerations); // whoever saved last, saved its last
    EXPECT_EQ(last.getStringForKey("check"), generationText(last.getIntegerForKey("writer"), kGenerations));
    EXPECT_TRUE(filesStartingWith(folder, "settings.xml.broken-").empty());
    EXPECT_TRUE(filesStartingWith(folder, "settings.xml.tmp").empty());
}

TEST_F(UserDefaultsTest, ProcessKilledWhileSavingLeavesAReadableStoreAndNoTemporaryFile) {
    {
        // Round 0 is saved first, so that a valid file exists before the first kill and each child
        // can continue from the stored round.
        UserDefaults store;
        store.setStorageFolder(folder.string());
        store.setIntegerForKey("round", 0);
        store.setStringForKey("check", checkText(0));
        ASSERT_TRUE(store.flush());
    }
    std::mt19937 random(2024);
    int lastRound = 0;
    // This variable hides the function of the same name, so the call below needs its leading `::`.
    for (int kill = 0; kill < 20; ++kill) {
        SCOPED_TRACE(kill);
        // Carries one byte for each finished flush from the child to the test, which thus knows
        // that whole saves took place before it kills.
        int saved[2];
        ASSERT_EQ(pipe(saved), 0);
        pid_t child = forkRunning([&] {
            close(saved[0]);
            UserDefaults writer;
            writer.setStorageFolder(folder.string());
            // Continues from the file, not from a counter in the test, because the killed child
            // may have saved one round more than it reported.
            for (int round = writer.getIntegerForKey("round") + 1;; ++round) {
                writer.setIntegerForKey("round", round);
                writer.setStringForKey("check", checkText(round));
                writer.flush();
                if (write(saved[1], "s", 1) != 1) return 1;
            }
        });
        // Must hold before the signal is sent: kill with -1 would reach every process this user
        // may signal.
        ASSERT_GT(child, 0);
        // With the test's own copy of the write end closed, read returns 0 if the child dies
        // early, and the test fails instead of waiting forever.
        close(saved[1]);
        // Killed while it is in its next save, after a few whole ones.
        char report;
        for (int saves = 1 + static_cast<int>(random() % 4); saves > 0; --saves)
            ASSERT_EQ(read(saved[0], &report, 1), 1);
        ::kill(child, SIGKILL);
        EXPECT_EQ(exitStatusOf(child), -1);
        close(saved[0]);

        LogCapture logged;
        UserDefaults reader;
        reader.setStorageFolder(folder.string());
        int round = reader.getIntegerForKey("round", -1);
        // The only lines allowed are those about leftovers. There may be none, if the kill fell
        // between two writes.
        EXPECT_EQ(logged.lines().size(), logged.count("left by a save that did not finish"));
        // At least one save was reported, so the round must have grown. From a stored round 5, two
        // reports prove round 7, and 8 is possible if the kill came just after the next
        // replacement.
        EXPECT_GT(round, lastRound);
        EXPECT_EQ(reader.getStringForKey("check"), checkText(round));
        EXPECT_TRUE(filesStartingWith(folder, "settings.xml.tmp").empty());
        lastRound = round;
    }
}

TEST_F(UserDefaultsTest, OnlyTheThreeNewestBrokenCopiesAreKept) {
    fs::create_directories(folder);
    for (int bad = 0; bad < 12; ++bad) {
        writeBytes(folder / "settings.xml", "broken " + std::to_string(bad));
        UserDefaults store;
        // Setting the folder is enough: it loads the file, finds it broken and moves it aside,
        // leaving the name free for the next pass.
        store.setStorageFolder(folder.string());
    }
    std::vector<std::string> kept;
    for (const fs::path& copy : filesStartingWith(folder, "settings.xml.broken-"))
        kept.push_back(readBytes(copy));
    // The sort is by text, so "broken 9" comes last although it is the oldest of the three. Going
    // from 9 to 10 also shows that "newest" is not decided by comparing the contents.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"broken 10", "broken 11", "broken 9"}));
}

TEST_F(UserDefaultsTest, LoadRemovesTemporaryFilesOfSavesThatDidNotFinish) {
    savedFile();
    // Yields a process number that was real but whose process has ended and been reaped.
    pid_t gone = forkRunning([] { return 0; });
    ASSERT_EQ(exitStatusOf(gone), 0);
    // Three leftovers: a name without a process number, one of a process that is gone, and one of
    // this very process, which has no save under way when it loads.
    const std::vector<std::string> stale = {"settings.xml.tmp",
                                            "settings.xml.tmp-" + std::to_string(gone) + "-a1b2c3",
                                            "settings.xml.tmp-" + std::to_string(getpid()) + "-d4e5f6"};
    // Process 1 lives as long as the system: its file may be a save in progress.
    const std::string running = "settings.xml.tmp-1-g7h8i9";
    for (const std::string& name : stale)
        writeBytes(folder / name, "<settings><integer key=");
    writeBytes(folder / running, "<settings>");

    LogCapture logged;
    UserDefaults store;
    store.setStorageFolder(folder.string());
    // The settings file itself must come through the cleanup unharmed.
    EXPECT_EQ(store.getIntegerForKey("current_pack"), 2);
    EXPECT_EQ(logged.count("left by a save that did not finish"), stale.size());
    std::vector<fs::path> left = filesStartingWith(folder, "settings.xml.tmp");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].filename(), running);
}

} // namespace

namespace {

TEST_F(UserDefaultsTest, PlayerFilesAreSavedBesideTheSettingsAndReadBackWithinTheirSize) {
    UserDefaults store;
    store.setStorageFolder(folder.string());
    int hookCalls = 0;
    store.setSavedHook([&] { ++hookCalls; });
    // The length is given because the text holds a zero byte, where a plain conversion would stop:
    // 5 + 1 + 5 = 11 bytes.
    const std::string bytes("ghost\0bytes", 11);
    ASSERT_TRUE(store.saveFile("pack0_level3.ghost", bytes));
    // The hook covers player files as well, not only the settings.
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(readBytes(folder / "pack0_level3.ghost"), bytes);
    EXPECT_TRUE(filesStartingWith(folder, "pack0_level3.ghost.tmp").empty());
    EXPECT_EQ(store.readFile("pack0_level3.ghost", 1024), bytes);
    EXPECT_FALSE(store.readFile("pack0_level4.ghost", 1024)); // absent: no best yet
}

TEST_F(UserDefaultsTest, PlayerFilesOutsideTheRulesAreRefusedWithALogLine) {
    UserDefaults store;
    store.setStorageFolder(folder.string());
    // Besides paths that leave the folder, these include names the store needs for itself: the
    // settings file, its lock and the pattern of temporary files.
    for (const char* name :
         {"", "settings.xml", "../escape", "sub/file", ".hidden", "settings.xml.lock", "x.tmp-1-2"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(store.saveFile(name, "bytes"));
        EXPECT_FALSE(store.readFile(name, 1024));
        EXPECT_TRUE(log.contains("not a file name of the player's"));
    }
    EXPECT_FALSE(fs::exists(root / "escape"));

    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* logged;
    };
    // The names are acceptable here, and it is the entry behind them that has to be refused. 2048
    // bytes exceed the limit of 1024, and the device would never come to an end, so its kind must
    // be noticed before reading.
    const std::vector<Case> unreadable = {
        {"a folder", [](const fs::path& path) { fs::create_directories(path); }, "is not a regular file"},
        {"too large", [](const fs::path& path) { writeBytes(path, std::string(2048, 'x')); }, "is too large"},
        {"a device", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); },
         "is not a regular file"},
    };
    fs::create_directories(folder);
    for (const Case& test : unreadable) {
        SCOPED_TRACE(test.name);
        fs::path path = folder / (std::string(test.name) + ".ghost");
        test.make(path);
        LogCapture log;
        EXPECT_FALSE(store.readFile(path.filename().string(), 1024));
        EXPECT_TRUE(log.contains(test.logged));
    }
}

} // namespace

// Background saves: the caller never waits for the disk (here another holder of the lock stands for a
// slow one), saves asked for meanwhile collapse into the newest, and the file ends up with it.
TEST_F(UserDefaultsTest, BackgroundSavesDoNotWaitForTheDiskAndTheNewestWins) {
    UserDefaults store;
    store.setStorageFolder(folder.string());
    store.setIntegerForKey("round", 0);
    ASSERT_TRUE(store.flush());
    {
        // The lock guards player files as well as settings, so holding it stops both kinds of
        // save.
        engine::FileLock slowDisk((folder / "settings.xml.lock").string());
        for (int round = 1; round <= 5; ++round) {
            store.setIntegerForKey("round", round);
            store.flushInBackground(); // returns although no save can finish while the lock is held
            ASSERT_TRUE(store.saveFileInBackground("pack0_level0.ghost", "ghost " + std::to_string(round)));
        }
        // Still the value flushed before the lock was taken, so the calls in the loop returned
        // without their data having reached the file.
        EXPECT_NE(readBytes(folder / "settings.xml").find("round\">0<"), std::string::npos);
        EXPECT_FALSE(fs::exists(folder / "pack0_level0.ghost"));
    }
    // Has to come after the block above: it waits for the pending saves, which cannot end before
    // the lock is released.
    EXPECT_TRUE(store.finishSaves());
    UserDefaults reader;
    reader.setStorageFolder(folder.string());
    EXPECT_EQ(reader.getIntegerForKey("round"), 5);
    EXPECT_EQ(readBytes(folder / "pack0_level0.ghost"), "ghost 5");
    EXPECT_TRUE(filesStartingWith(folder, "settings.xml.tmp").empty());
    EXPECT_TRUE(filesStartingWith(folder, "pack0_level0.ghost.tmp").empty());
}

// A program that ends while its save waits on the disk still writes it before it is gone: the
// background writer finishes with the other statics at exit.
TEST_F(UserDefaultsTest, ExitWhileASaveIsUnderWayStillWritesIt) {
    fs::create_directories(folder);
    // One pipe in each direction sets the order: the child reports that it has loaded, the test
    // takes the lock and answers, and the child queues its saves and reports again.
    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    char report;
    // The lock is taken after the fork (the child holds no copy of it) and after the child has read its
    // folder (reading takes the lock too); then the child saves and exits.
    pid_t child = fork();
    if (child == 0) {
        close(toChild[1]);
        close(fromChild[0]);
        engine::setLogToStderr(false);
        UserDefaults& store = UserDefaults::shared();
        store.setStorageFolder(folder.string());
        // Waits until the test holds the lock. Without the answer the saves could be finished
        // before there was anything to wait for.
        if (write(fromChild[1], "r", 1) != 1 || read(toChild[0], &report, 1) != 1) _exit(1);
        store.setStringForKey("check", checkText(7));
        store.flushInBackground();
        store.saveFileInBackground("pack0_level1.ghost", "ghost of seven");
        if (write(fromChild[1], "q", 1) != 1) _exit(1);
        std::exit(0); // statics go while the save still waits for the lock
    }
    ASSERT_GT(child, 0);
    // Closing the child's ends here makes a read end with 0 if the child dies, so the assertions
    // fail instead of blocking.
    close(toChild[0]);
    close(fromChild[1]);
    ASSERT_EQ(read(fromChild[0], &report, 1), 1);
    {
        engine::FileLock slowDisk((folder / "settings.xml.lock").string());
        ASSERT_EQ(write(toChild[1], "g", 1), 1);
        ASSERT_EQ(read(fromChild[0], &report, 1), 1);
        EXPECT_FALSE(fs::exists(folder / "settings.xml")); // nothing written while the lock is held
    }
    close(toChild[1]);
    close(fromChild[0]);
    // Waiting for the child comes before reading the files, because its last writes happen during
    // its exit, after the lock above is released.
    EXPECT_EQ(exitStatusOf(child), 0);
    UserDefaults reader;
    reader.setStorageFolder(folder.string());
    EXPECT_EQ(reader.getStringForKey("check"), checkText(7));
    EXPECT_EQ(readBytes(folder / "pack0_level1.ghost"), "ghost of seven");
    EXPECT_TRUE(filesStartingWith(folder, "settings.xml.tmp").empty());
}
