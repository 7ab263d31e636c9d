/*
 * Moves the levels' results and the player's settings between the world levels and the key-value
 * store, and turns the game's volumes and the player's steps into the audio engine's volumes.
 * Packs must be created before `loadUser`, which fills in existing levels and finds their keys by
 * pack position; the order of packs and levels is therefore part of the saved format. `loadUser`
 * sets the mute flags and volume steps without touching the engine, whose volumes change only in
 * the mute and volume calls. Changes stay in memory until `Flush` writes them back under the same
 * keys.
 */
#include "vorn/manager/XBGameManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Array.h"
#include "engine/core/Log.h"
#include "engine/store/UserDefaults.h"
#include "vorn/params/XBUtils.h"

namespace vorn {
namespace {

using engine::AudioEngine;
using engine::UserDefaults;

// The stored list split at "|" as integers, with the rules of every "|" list the game reads.
std::vector<int> parseList(const std::string& text) {
    // The "int" type is what the cast below relies on: each piece is taken to be an
    // engine::Integer without a check.
    const engine::Array* pieces = XBUtils::parseArray(text.c_str(), "int", nullptr);
    std::vector<int> values;
    for (std::size_t i = 0; i < pieces->count(); ++i)
        values.push_back(static_cast<const engine::Integer*>(pieces->objectAtIndex(i))->getValue());
    return values;
}

// Every level's value, each followed by "|".
std::string formatList(const XBLevelPack* levelPack, const std::function<int(const XBLevel*)>& valueOf) {
    // A value belongs to a level by its place in the list alone, so a level inserted in the middle
    // of a pack would shift the stored values of those after it.
    std::string text;
    for (const XBLevel* level : levelPack->getLevels())
        text += std::to_string(valueOf(level)) + "|";
    return text;
}

// A stored index brought into 0..count-1; out-of-range values are logged.
int clampStoredIndex(const std::string& key, int stored, std::size_t count) {
    // Needs a count of at least 1. With 3 entries, a stored 7 gives 2 and a stored -4 gives 0;
    // with none, `last` would be -1 and that would be returned, so callers test for empty first.
    int last = static_cast<int>(count) - 1;
    if (stored >= 0 && stored <= last) return stored;
    int clamped = stored < 0 ? 0 : last;
    engine::log("XBGameManager: stored %s %d is outside 0..%d; using %d", key.c_str(), stored, last, clamped);
    return clamped;
}

// The stored best times, read strictly: an absent key is "no best yet" for every level, and so is an
// empty piece (the one after the final bar) or -1; a piece that is not a whole number of hundredths a
// level can take is dropped with one line for the key.
void restoreBestTimes(const std::string& key, const std::string& text, XBLevelPack* levelPack) {
    // Example: "2340|-1|" for three levels gives the pieces "2340", "-1" and "". The first is
    // recorded, the other two are skipped, and `start` ends at 9, past the 8 characters, which is
    // what stops a longer pack from reading on.
    std::size_t start = 0;
    int refused = 0;
    for (std::size_t i = 0; i < levelPack->count() && start <= text.size(); ++i) {
        // Without a further bar `find` gives npos, which `min` turns into the end of the text, so
        // a last piece with no bar after it is still read.
        std::size_t bar = std::min(text.find('|', start), text.size());
        std::string_view piece(text.data() + start, bar - start);
        start = bar + 1;
        int time = -1;
        auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), time);
        // `from_chars` stops at the first character it cannot use: "12x" yields 12 without an
        // error, and only the end pointer shows that the piece was not a whole number. Overflow
        // comes back as an error.
        bool whole = error == std::errc() && end == piece.data() + piece.size();
        if (piece.empty() || (whole && time == -1)) continue;
        // `recordTime` does the range check, and it refuses a time no better than the present one.
        // The count is right only because `restorePack` has set each best time to -1 beforehand.
        if (!whole || !levelPack->levelAtIndex(i)->recordTime(time)) ++refused;
    }
    if (refused > 0)
        engine::log("XBGameManager: %d stored %s out of range; those levels have no best yet", refused,
                    key.c_str());
}

// A stored volume step brought into 0..kVolumeSteps; out-of-range values are logged.
int clampStoredStep(const char* key, int stored) {
    int clamped = std::clamp(stored, 0, XBGameManager::kVolumeSteps);
    if (clamped != stored)
        engine::log("XBGameManager: stored %s %d is outside 0..%d; using %d", key, stored,
                    XBGameManager::kVolumeSteps, clamped);
    return clamped;
}

int indexOrZero(std::size_t index) {
    // size_t(-1) is the "not found" result; it is stored as 0, so a missing current pack or level
    // loads as the first one.
    return index == static_cast<std::size_t>(-1) ? 0 : static_cast<int>(index);
}

// Muting remembers the channel's volume only when it was audible, so muting twice keeps it.
void applyMute(bool mute, bool& muted, float& savedVolume, float (AudioEngine::*getVolume)(),
               void (AudioEngine::*setVolume)(float)) {
    AudioEngine& audio = AudioEngine::shared();
    if (mute) {
        // `muted` still holds the old state here. On a second mute the engine already reports 0,
        // and saving that would make unmuting silent.
        if (!muted) savedVolume = (audio.*getVolume)();
        (audio.*setVolume)(0.0f);
    } else {
        (audio.*setVolume)(savedVolume);
    }
    muted = mute;
}

// A channel's volume heard now, or, while muted, kept for unmuting.
void applyVolume(float heard, bool muted, float& savedVolume, void (AudioEngine::*setVolume)(float)) {
    if (muted)
        savedVolume = heard;
    else
        (AudioEngine::shared().*setVolume)(heard);
}

} // namespace

XBGameManager* XBGameManager::sharedGameManager() {
    static XBGameManager* instance = new XBGameManager();
    return instance;
}

XBGameManager::XBGameManager() { doInit(); }

void XBGameManager::doInit() {
    worldLevels.clear();
    // `pack` does not hold its pack, so it must not outlive the list that does.
    pack = nullptr;
}

XBLevelPack* XBGameManager::createPackWithLevels(const engine::Vector<XBLevel>& levels) {
    XBLevelPack* levelPack = XBLevelPack::create();
    // The list holds the autoreleased pack from here on, and its position there becomes the N of
    // its stored keys.
    worldLevels.pushBack(levelPack);
    for (XBLevel* level : levels)
        levelPack->addLevel(level);
    return levelPack;
}

void XBGameManager::setPack(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= worldLevels.size()) {
        engine::log("XBGameManager: no pack %d among %zu", index, worldLevels.size());
        return;
    }
    pack = worldLevels.at(static_cast<std::size_t>(index));
}

std::string XBGameManager::createPackString(int packIndex, const char* suffix) {
    // A null suffix gives the bare "pack0".
    return "pack" + std::to_string(packIndex) + (suffix ? suffix : "");
}

void XBGameManager::loadUser() {
    UserDefaults& store = UserDefaults::shared();
    // With no packs there is no valid index to clamp to, so the current pack is left as it is.
    if (!worldLevels.empty())
        setPack(
            clampStoredIndex("current_pack", store.getIntegerForKey("current_pack", 0), worldLevels.size()));
    for (std::size_t n = 0; n < worldLevels.size(); ++n)
        restorePack(static_cast<int>(n), worldLevels.at(n));
    touchControls = store.getIntegerForKey("touch_controls", 0);
    bgMuted = store.getBoolForKey("music_muted", false);
    fxMuted = store.getBoolForKey("fx_muted", false);
    ghostsShown = store.getBoolForKey("ghosts_shown", true);
    musicStep = clampStoredStep("music_volume", store.getIntegerForKey("music_volume", kVolumeSteps));
    fxStep = clampStoredStep("fx_volume", store.getIntegerForKey("fx_volume", kVolumeSteps));
}

void XBGameManager::restorePack(int packIndex, XBLevelPack* levelPack) {
    UserDefaults& store = UserDefaults::shared();
    levelPack->finishedLevel = store.getIntegerForKey(createPackString(packIndex, "_finished_level"), -1);

    std::string currentKey = createPackString(packIndex, "_current_level");
    // An empty pack is skipped for the same reason: it has no index to clamp to.
    if (levelPack->count() > 0)
        levelPack->setCurLevel(
            clampStoredIndex(currentKey, store.getIntegerForKey(currentKey, 0), levelPack->count()));

    std::vector<int> scores = parseList(store.getStringForKey(createPackString(packIndex, "_scores")));
    std::vector<int> ratings = parseList(store.getStringForKey(createPackString(packIndex, "_ratings")));
    for (std::size_t i = 0; i < levelPack->count(); ++i) {
        XBLevel* level = levelPack->levelAtIndex(i);
        // A list shorter than the pack leaves the remaining levels' values as they were, and
        // surplus values are ignored. The rating is assigned directly because `recordRating` could
        // not lower one already in memory.
        if (i < scores.size()) level->score = scores[i];
        if (i < ratings.size()) level->rating = ratings[i];
        // Cleared first, since `recordTime` accepts only an improvement; a level without a stored
        // time also loses the one in memory.
        level->bestTime = -1;
    }
    std::string bestKey = createPackString(packIndex, "_best_times");
    restoreBestTimes(bestKey, store.getStringForKey(bestKey), levelPack);
}

void XBGameManager::Flush() {
    UserDefaults& store = UserDefaults::shared();
    // Packs are saved by position, not identity, matching how `loadUser` looks them up.
    store.setIntegerForKey("current_pack", indexOrZero(worldLevels.indexOf(pack)));
    for (std::size_t n = 0; n < worldLevels.size(); ++n)
        storePack(static_cast<int>(n), worldLevels.at(n));
    store.setIntegerForKey("touch_controls", touchControls);
    store.setBoolForKey("music_muted", bgMuted);
    store.setBoolForKey("fx_muted", fxMuted);
    store.setBoolForKey("ghosts_shown", ghostsShown);
    store.setIntegerForKey("music_volume", musicStep);
    store.setIntegerForKey("fx_volume", fxStep);
    // Comes last, once every value above has been set, so that one save covers them all.
    store.flushInBackground();
}

// The mirror of `restorePack`: a key suffix or list format changed in one must change in the
// other, or stored progress is no longer found.
void XBGameManager::storePack(int packIndex, const XBLevelPack* levelPack) {
    UserDefaults& store = UserDefaults::shared();
    store.setIntegerForKey(createPackString(packIndex, "_finished_level"), levelPack->finishedLevel);
    store.setIntegerForKey(createPackString(packIndex, "_current_level"),
                           indexOrZero(levelPack->getLevels().indexOf(levelPack->currentLevel)));
    store.setStringForKey(createPackString(packIndex, "_scores"),
                          formatList(levelPack, [](const XBLevel* level) { return level->score; }));
    store.setStringForKey(createPackString(packIndex, "_ratings"),
                          formatList(levelPack, [](const XBLevel* level) { return level->rating; }));
    store.setStringForKey(createPackString(packIndex, "_best_times"),
                          formatList(levelPack, [](const XBLevel* level) { return level->getBestTime(); }));
}

// A null name becomes ".mp3" rather than a null string construction.
std::string XBGameManager::soundFile(const char* name) { return std::string(name ? name : "") + ".mp3"; }

unsigned XBGameManager::playEffect(const char* name) {
    return AudioEngine::shared().playEffect(soundFile(name));
}

void XBGameManager::playBackgroundMusic(const char* name) {
    AudioEngine::shared().playBackgroundMusic(soundFile(name), true);
}

void XBGameManager::preloadEffect(const char* name) { AudioEngine::shared().preloadEffect(soundFile(name)); }

void XBGameManager::unloadEffect(const char* name) { AudioEngine::shared().unloadEffect(soundFile(name)); }

void XBGameManager::stopEffect(unsigned id) { AudioEngine::shared().stopEffect(id); }

void XBGameManager::muteFx(bool mute) {
    // The flag and saved volume go in by reference, so one helper serves both channels while each
    // keeps its own state.
    applyMute(mute, fxMuted, savedFxVolume, &AudioEngine::getEffectsVolume, &AudioEngine::setEffectsVolume);
}

void XBGameManager::muteBackgroundMusic(bool mute) {
    applyMute(mute, bgMuted, savedMusicVolume, &AudioEngine::getBackgroundMusicVolume,
              &AudioEngine::setBackgroundMusicVolume);
}

float XBGameManager::volumeFactor(int step) {
    if (step <= 0) return 0.0f;
    // Halves the amplitude for each step below the top: 4 gives 1, 3 gives 0.5, 2 gives 0.25 and 1
    // gives 0.125. Step 0 is handled above because this formula would give 0.0625, not silence.
    return std::ldexp(1.0f, std::min(step, kVolumeSteps) - kVolumeSteps);
}

void XBGameManager::setBackgroundMusicVolume(float volume) {
    // The game's volume is kept apart from the step so that each change starts from the original:
    // 0.25 at step 3 plays at 0.125, and going back to step 4 gives exactly 0.25 again.
    musicVolume = volume;
    applyMusicVolume();
}

void XBGameManager::setEffectsVolume(float volume) {
    effectsVolume = volume;
    applyEffectsVolume();
}

void XBGameManager::setMusicVolumeStep(int step) {
    // Clamped before it is kept, so `Flush` stores a valid step.
    musicStep = std::clamp(step, 0, kVolumeSteps);
    applyMusicVolume();
}

void XBGameManager::setFxVolumeStep(int step) {
    fxStep = std::clamp(step, 0, kVolumeSteps);
    applyEffectsVolume();
}

// While a channel is muted the volume becomes the one unmuting gives back, so the music returns at
// the game's volume and the player's step, however it was muted.
void XBGameManager::applyMusicVolume() {
    applyVolume(musicVolume * volumeFactor(musicStep), bgMuted, savedMusicVolume,
                &AudioEngine::setBackgroundMusicVolume);
}

void XBGameManager::applyEffectsVolume() {
    // The product is saved while muted, so a step changed during mute is heard on unmuting.
    applyVolume(effectsVolume * volumeFactor(fxStep), fxMuted, savedFxVolume, &AudioEngine::setEffectsVolume);
}

} // namespace vorn
