#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ptr.h"
#include "engine/core/Values.h"
#include "engine/core/Vector.h"
#include "vorn/manager/XBLevelPack.h"

namespace vorn {

// The process-wide holder of the level packs, the player's stored progress and settings, the sound
// layer (sound names without extension, muting) and the display profile decided at start-up.
//
// Stored keys (engine::UserDefaults), with N the pack's index in the world levels:
//   "current_pack" (integer), "packN_finished_level", "packN_current_level" (integers),
//   "packN_scores", "packN_ratings" (strings: every level's value followed by "|", e.g. "2|-1|-1|"),
//   "packN_best_times" (string, the same list of every level's best time in hundredths of a second, -1
//   for none; a store without it, written before best times were kept, reads as no best yet),
//   "touch_controls" (integer), "music_muted", "fx_muted", "ghosts_shown" (booleans; a store without
//   "ghosts_shown" shows them), "music_volume", "fx_volume" (the player's volume steps, 0 to
//   kVolumeSteps; a store without them plays at full, a step outside is clamped with a log line).
// Saving happens only in `Flush`, on the store's background writer: a frame that saves does not wait
// for the disk.
class XBGameManager {
  public:
    // The game's instance, made on first use and never destroyed.
    static XBGameManager* sharedGameManager();

    // Tests make their own; the game uses `sharedGameManager()`.
    XBGameManager();
    XBGameManager(const XBGameManager&) = delete;
    XBGameManager& operator=(const XBGameManager&) = delete;

    // Empties the world levels and clears the current pack.
    void doInit();

    float getTtfFontScale() const { return ttfFontScale; }
    void setTtfFontScale(float scale) { ttfFontScale = scale; }
    const engine::Vector<XBLevelPack>& getWorldLevels() const { return worldLevels; }
    XBLevelPack* getPack() const { return pack; }
    // The sound every button plays, null for none.
    engine::String* getButtonSound() const { return buttonSound; }
    void setButtonSound(engine::String* sound) { buttonSound = sound; }

    // A new pack of `levels`, in order, appended to the world levels.
    XBLevelPack* createPackWithLevels(const engine::Vector<XBLevel>& levels);
    // The pack at `index` becomes current; an index outside the world levels is logged and ignored.
    void setPack(int index);
    // "pack" + packIndex + suffix, e.g. "pack0_ratings".
    static std::string createPackString(int packIndex, const char* suffix);

    // Reads the progress and settings from the store. Stored indices outside the packs or a pack
    // (a store of another version) are clamped to the nearest valid one with a log line.
    void loadUser();
    // Writes the progress and settings to the store and asks it to save in the background.
    void Flush();

    // The music's volume, under the effects' full volume: with the loudness each sound file is
    // made at (content/README.md), it sets the mix the player hears.
    static constexpr float kMusicVolume = 0.25f;
    static constexpr float kEffectsVolume = 1.0f;
    // The player's volume steps, 0 (silent) to kVolumeSteps (the mix as made); each step down is
    // 6 dB quieter (half the amplitude), so every step is heard as clearly softer.
    static constexpr int kVolumeSteps = 4;
    static float volumeFactor(int step);

    // Sound names are given without extension: ".mp3" is appended.
    static std::string soundFile(const char* name);
    unsigned playEffect(const char* name);
    void playBackgroundMusic(const char* name);
    void preloadEffect(const char* name);
    void unloadEffect(const char* name);
    void stopEffect(unsigned id);

    // Muting remembers the volume once (muting twice keeps it); unmuting restores it.
    void muteFx(bool mute);
    void muteBackgroundMusic(bool mute);
    // The volume the game plays the music at, times the player's music step; while music is muted it
    // becomes the volume unmuting restores.
    void setBackgroundMusicVolume(float volume);
    // The same for the effects and the effects step.
    void setEffectsVolume(float volume);
    bool getFxMuted() const { return fxMuted; }
    bool getBgMuted() const { return bgMuted; }
    // The player's steps (clamped to 0..kVolumeSteps), heard at once unless the channel is muted.
    int getMusicVolumeStep() const { return musicStep; }
    void setMusicVolumeStep(int step);
    int getFxVolumeStep() const { return fxStep; }
    void setFxVolumeStep(int step);

    // Display profile and control mode, written by start-up and the options window.
    bool isTablet = false;
    bool isHD = false;
    int touchControls = 0;   // 0: tap controls, anything else: tilt controls
    bool ghostsShown = true; // a level runs the ghost of the player's best run
    engine::Size designSize;
    std::string resourceProfile; // "iphone", "iphone-hd", "ipad" or "ipad-hd"

  private:
    void restorePack(int packIndex, XBLevelPack* levelPack);
    void storePack(int packIndex, const XBLevelPack* levelPack);

    void applyMusicVolume();
    void applyEffectsVolume();

    float savedFxVolume = 1.0f;
    float savedMusicVolume = 1.0f;
    bool fxMuted = false;
    bool bgMuted = false;
    // What the game asked for, before the player's steps.
    float musicVolume = 1.0f;
    float effectsVolume = kEffectsVolume;
    int musicStep = kVolumeSteps;
    int fxStep = kVolumeSteps;
    float ttfFontScale = 1.0f;
    engine::Vector<XBLevelPack> worldLevels;
    XBLevelPack* pack = nullptr; // not held: one of `worldLevels`
    engine::Ptr<engine::String> buttonSound;
};

} // namespace vorn
