#pragma once

#include <future>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/assets/PixelFormat.h"
#include "engine/core/Ptr.h"

namespace engine {

class Texture;

// Loads image files into textures once and keeps them by full path.
//
// The settings below apply to textures loaded after they are set; textures
// already in the cache keep what they were loaded with.
// - Default pixel format: PNG and JPEG pixels are quantised to it at load
//   (what a GPU texture of that format would show). PVR files keep their own
//   layout.
// - PVR premultiplied alpha: whether PVR files carry premultiplied colour (a
//   version 3 file may also say so in its own flags). Such colour is divided
//   back to straight alpha at load, so every texture holds straight RGBA8.
// - Content scale factor: pixels per point; the director sets it.
class TextureCache {
  public:
    static TextureCache& shared();

    // The texture of an image file found through FileUtils, loaded on first
    // use. nullptr and one log line naming the file and the fault when it is
    // missing or cannot be decoded.
    Texture* addImage(const std::string& name);
    // Loads several image files at once, each read and decoded on a worker
    // thread of its own, then kept as addImage keeps one (the same settings
    // and keys). Files already cached are skipped; one that is missing or
    // cannot be decoded is left for addImage to report when it is asked for.
    void addImages(const std::vector<std::string>& names);
    // Starts decoding image files on worker threads with the settings of now (default pixel
    // format, PVR premultiplied alpha) for an addImage or addImages to come, which takes the
    // result where its settings are the same and decodes afresh where they are not. Files cached
    // or decoding already are skipped, missing ones left for the load to report.
    void decodeAhead(const std::vector<std::string>& names);
    // The cached texture of that name or full path, or nullptr; never loads.
    Texture* textureForKey(const std::string& name) const;

    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& name);
    // Lets go of the textures nothing but the cache holds (the pictures of a
    // scene that is gone); addImage loads such a one again when it is asked for.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t textureCount() const { return textures_.size(); }

    void setDefaultPixelFormat(PixelFormat format) { defaultFormat_ = format; }
    PixelFormat getDefaultPixelFormat() const { return defaultFormat_; }
    void setPvrImagesHavePremultipliedAlpha(bool premultiplied) { pvrPremultiplied_ = premultiplied; }
    bool getPvrImagesHavePremultipliedAlpha() const { return pvrPremultiplied_; }
    void setContentScaleFactor(float scale) { contentScale_ = scale > 0 ? scale : 1.0f; }
    float getContentScaleFactor() const { return contentScale_; }

    // Back to the start-up state: empty, RGBA8888, PVR not premultiplied, scale 1.
    void reset();

  private:
    // A picture decoded and converted as the cache keeps it.
    struct Decoded {
        Image image;
        std::string error; // empty when decoded
    };
    static Decoded decodeFile(const std::string& path, PixelFormat format, bool pvrPremultiplied);
    std::string keyFor(const std::string& name) const;
    // The file's full path, or "" after a log line when there is none.
    std::string pathToLoad(const std::string& name) const;
    Texture* keep(const std::string& name, const std::string& path, Decoded decoded);
    // The decoding of the file at `path` with the settings of now: the one started ahead, or one
    // started now with `policy`.
    std::future<Decoded> startDecoding(const std::string& path, std::launch policy);

    struct Ahead {
        PixelFormat format;
        bool pvrPremultiplied;
        std::future<Decoded> decoded;
    };

    std::unordered_map<std::string, Ptr<Texture>> textures_;
    std::unordered_map<std::string, Ahead> ahead_; // by full path
    PixelFormat defaultFormat_ = PixelFormat::RGBA8888;
    bool pvrPremultiplied_ = false;
    float contentScale_ = 1.0f;
};

} // namespace engine
