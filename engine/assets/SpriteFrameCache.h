#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/FrameList.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/core/Ptr.h"

namespace engine {

class Texture;

// Every named sprite frame of the loaded frame lists (plists).
class SpriteFrameCache {
  public:
    static SpriteFrameCache& shared();

    // Adds the frames of a frame-list plist (found through FileUtils) over
    // its texture: the one its metadata names, else the plist's name with
    // ".png" for ".plist", looked for beside the plist first. A name already
    // cached is replaced. Loading a plist that is already loaded does nothing.
    // A plist or texture that cannot be read is logged and adds nothing.
    void addSpriteFramesWithFile(const std::string& plist);
    // The same over a texture the caller already has.
    void addSpriteFramesWithFile(const std::string& plist, Texture* texture);
    // Several plists, their textures decoded at once on worker threads
    // (TextureCache::addImages); otherwise as one addSpriteFramesWithFile
    // after another, with the same log lines (the lists' own faults first).
    void addSpriteFramesWithFiles(const std::vector<std::string>& plists);
    // Reads plists ahead of their loading (their faults logged now, once) and starts decoding their
    // textures with the texture cache's settings of now (TextureCache::decodeAhead); a later
    // addSpriteFramesWithFile(s) of one takes what was read.
    void prepareSpriteFramesWithFiles(const std::vector<std::string>& plists);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // nullptr when there is none (not logged: callers probe).
    SpriteFrame* spriteFrameByName(const std::string& name) const;

    // Removes the frames a plist added, unless another plist or call has put
    // another frame under the name since.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    void removeAllSpriteFrames();
    std::size_t frameCount() const { return frames_.size(); }

    // The frame keys a loaded plist listed, in its order (aliases left out);
    // empty when the plist is not loaded. Lets callers that group a plist's
    // frames skip reading it a second time.
    const std::vector<std::string>& frameNamesFromFile(const std::string& plist) const;

  private:
    // A plist read and checked, and where its texture is.
    struct Parsed {
        std::string plist, path;
        FrameList list;
        std::string texturePath;
    };
    // Nothing for a plist that is loaded already, or missing or damaged (logged).
    std::optional<Parsed> parse(const std::string& plist) const;
    // The plist as prepared, or parsed now.
    std::optional<Parsed> read(const std::string& plist);
    void addFrames(const Parsed& parsed, Texture* texture);

    std::unordered_map<std::string, Ptr<SpriteFrame>> frames_;
    struct LoadedPlist {
        std::vector<std::string> frameNames;
        // Every name it added (aliases too) with the frame, to remove only its own.
        std::vector<std::pair<std::string, Ptr<SpriteFrame>>> added;
    };
    // By full path.
    std::unordered_map<std::string, LoadedPlist> loadedPlists_;
    // By the name asked for; nothing where it could not be read.
    std::unordered_map<std::string, std::optional<Parsed>> prepared_;
};

} // namespace engine
