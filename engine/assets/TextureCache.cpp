/*
 * Turns image files into textures and hands the same texture out again for the same file. A name
 * is resolved to a full path and looked up; only a miss reads and decodes the file, fits its
 * pixels to the current settings and stores the result. Failures are not stored, so the next
 * request tries again.
 */
#include "engine/assets/TextureCache.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& name) {
    std::string path = FileUtils::shared().fullPathForFilename(name);
    if (path.empty()) {
        log("TextureCache: image %s not found", name.c_str());
        return nullptr;
    }
    // The key is the resolved path, so two names that lead to one file share one texture.
    auto cached = textures_.find(path);
    if (cached != textures_.end()) return cached->second.get();

    Image image;
    std::string error;
    if (!decodeImage(FileUtils::readFile(path), image, error)) {
        log("TextureCache: cannot load %s: %s", name.c_str(), error.c_str());
        return nullptr;
    }
    if (!image.fromPvr) {
        quantisePixels(defaultFormat_, image.rgba.data(), image.pixelCount());
        image.format = defaultFormat_;
    } else if (pvrPremultiplied_ || image.premultipliedAlpha) {
        // Marks a file whose own flags do not say so but which the cache setting declares
        // premultiplied.
        image.premultipliedAlpha = true;
        unpremultiplyAlpha(image);
    }
    Texture* texture = Texture::create(std::move(image), contentScale_, path);
    textures_.emplace(path, texture);
    return texture;
}

// A name that is already a key is taken as it is, so a full path needs no search.
std::string TextureCache::keyFor(const std::string& name) const {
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
    // Another texture may sit under the same path by now, for instance after a removal and a
    // reload; only the very object passed in is dropped.
    if (found != textures_.end() && found->second.get() == texture) textures_.erase(found);
}

void TextureCache::removeTextureForKey(const std::string& name) { textures_.erase(keyFor(name)); }

void TextureCache::removeAllTextures() {
    // Textures released while the map changes must not see it half-updated.
    std::unordered_map<std::string, Ptr<Texture>> removed;
    removed.swap(textures_);
}

void TextureCache::reset() {
    removeAllTextures();
    defaultFormat_ = PixelFormat::RGBA8888;
    pvrPremultiplied_ = false;
    contentScale_ = 1.0f;
}

} // namespace engine
