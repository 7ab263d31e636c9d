/*
 * Loads image files into textures and keeps them by full path. decodeFile does the reading,
 * decoding and conversion without touching the cache, so it can run on a worker; keep then makes
 * the texture on the thread that called addImage or addImages. The two meet in futures:
 * decodeAhead parks them in ahead_, and startDecoding takes a parked one when its settings still
 * match or starts another. An empty error string in Decoded is what marks success along this path.
 */
#include "engine/assets/TextureCache.h"

#include <algorithm>
#include <future>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

#ifdef __EMSCRIPTEN__
// A deferred decode runs inside get(), so here addImages decodes one file after another on the
// calling thread.
constexpr std::launch kOnWorkers = std::launch::deferred; // no threads in the browser build
#else
constexpr std::launch kOnWorkers = std::launch::async;
#endif

} // namespace

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

// Touches nothing shared, so several run at once on worker threads.
TextureCache::Decoded TextureCache::decodeFile(const std::string& path, PixelFormat format,
                                               bool pvrPremultiplied) {
    Decoded decoded;
    if (!decodeImage(FileUtils::readFile(path), decoded.image, decoded.error)) {
        // Callers read an empty error as success, so a failure without a reason needs a text.
        if (decoded.error.empty()) decoded.error = "cannot be decoded";
        return decoded;
    }
    Image& image = decoded.image;
    if (!image.fromPvr) {
        quantisePixels(format, image.rgba.data(), image.pixelCount());
        image.format = format;
    } else if (pvrPremultiplied || image.premultipliedAlpha) {
        // Set for a file that only the cache setting calls premultiplied, since the texture later
        // reports this flag.
        image.premultipliedAlpha = true;
        unpremultiplyAlpha(image);
    }
    return decoded;
}

std::string TextureCache::pathToLoad(const std::string& name) const {
    std::string path = FileUtils::shared().fullPathForFilename(name);
    if (path.empty()) log("TextureCache: image %s not found", name.c_str());
    return path;
}

Texture* TextureCache::keep(const std::string& name, const std::string& path, Decoded decoded) {
    if (!decoded.error.empty()) {
        log("TextureCache: cannot load %s: %s", name.c_str(), decoded.error.c_str());
        return nullptr;
    }
    Texture* texture = Texture::create(std::move(decoded.image), contentScale_, path);
    textures_.emplace(path, texture);
    return texture;
}

Texture* TextureCache::addImage(const std::string& name) {
    std::string path = pathToLoad(name);
    if (path.empty()) return nullptr;
    auto cached = textures_.find(path);
    if (cached != textures_.end()) return cached->second.get();
    // With the deferred policy the decode runs here, inside get(); one started ahead on a worker
    // is waited for instead.
    return keep(name, path, startDecoding(path, std::launch::deferred).get());
}

std::future<TextureCache::Decoded> TextureCache::startDecoding(const std::string& path, std::launch policy) {
    auto found = ahead_.find(path);
    if (found != ahead_.end()) {
        Ahead ahead = std::move(found->second);
        ahead_.erase(found);
        // Content scale is not compared, as keep applies it after decoding. On a mismatch the
        // parked future is dropped, and the destructor of an asynchronous one waits until that
        // decode ends.
        if (ahead.format == defaultFormat_ && ahead.pvrPremultiplied == pvrPremultiplied_)
            return std::move(ahead.decoded);
    }
    // std::async copies the arguments, so a later change of settings does not reach this decode.
    return std::async(policy, decodeFile, path, defaultFormat_, pvrPremultiplied_);
}

void TextureCache::decodeAhead(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        std::string path = FileUtils::shared().fullPathForFilename(name);
        if (path.empty() || textures_.count(path) || ahead_.count(path)) continue;
        ahead_.emplace(path,
                       Ahead{defaultFormat_, pvrPremultiplied_,
                             std::async(kOnWorkers, decodeFile, path, defaultFormat_, pvrPremultiplied_)});
    }
}

void TextureCache::addImages(const std::vector<std::string>& names) {
    struct Loading {
        std::string path;
        std::future<Decoded> decoded;
    };
    std::vector<Loading> loading;
    for (const std::string& name : names) {
        std::string path = FileUtils::shared().fullPathForFilename(name);
        bool taken = std::any_of(loading.begin(), loading.end(),
                                 [&](const Loading& each) { return each.path == path; });
        if (path.empty() || taken || textures_.count(path)) continue;
        loading.push_back({path, startDecoding(path, kOnWorkers)});
    }
    // The decodes were all started before the first get(), which is what lets them overlap.
    for (Loading& each : loading) {
        Decoded decoded = each.decoded.get();
        if (decoded.error.empty()) keep(each.path, each.path, std::move(decoded));
    }
}

std::string TextureCache::keyFor(const std::string& name) const {
    // A full path is already a key and needs no file lookup.
    if (textures_.count(name)) return name;
    return FileUtils::shared().fullPathForFilename(name);
}

Texture* TextureCache::textureForKey(const std::string& name) const {
    auto found = textures_.find(keyFor(name));
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTexture(Texture* texture) {
    if (!texture) return;
    auto found = textures_.find(texture->getPath());
    // Another texture may have been loaded under this path since, and it must stay.
    if (found != textures_.end() && found->second.get() == texture) textures_.erase(found);
}

void TextureCache::removeTextureForKey(const std::string& name) { textures_.erase(keyFor(name)); }

void TextureCache::removeUnusedTextures() {
    std::vector<Ptr<Texture>> removed; // released once the map is whole again
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference.
        if (it->second->retainCount() == 1) {
            removed.push_back(std::move(it->second));
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // Textures released while the map changes must not see it half-updated.
    std::unordered_map<std::string, Ptr<Texture>> removed;
    removed.swap(textures_);
    ahead_.clear(); // waits for what is still decoding
}

void TextureCache::reset() {
    // Clears ahead_ too, so no decode made with the old settings is left.
    removeAllTextures();
    defaultFormat_ = PixelFormat::RGBA8888;
    pvrPremultiplied_ = false;
    contentScale_ = 1.0f;
}

} // namespace engine
