/*
 * Finds scaled pictures by texture id, source rectangle and target size, and makes the ones it
 * lacks. `start` locks the tiles on the calling thread and wraps the pixel work in a future:
 * deferred for a picture needed now, which then runs inside `finish`, or asynchronous for one
 * scaled ahead. `finish` takes the result and unlocks the tiles, which has to happen before they
 * are drawn. Both `scaled` and `scaleAhead` stamp the frame number by which `dropUnused` decides
 * what to release, and released whole tiles become spares for later pictures.
 */
#include "engine/render/ScaledPictureCache.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {

using Band = ScaledPictureCache::Band;

// Shorter runs of clear or opaque rows are blended with their neighbours:
// a copy call each would cost more than it saves.
constexpr int kShortestBand = 16;

// Stops once both kinds are ruled out: alphas 0, 0, 255 lose opaque at the first pixel and clear
// at the third, which gives Blended.
Band::Kind rowKind(const std::uint8_t* row, int width) {
    bool clear = true, opaque = true;
    for (int x = 0; x < width && (clear || opaque); ++x) {
        std::uint8_t alpha = row[x * 4 + 3];
        clear = clear && alpha == 0;
        opaque = opaque && alpha == 255;
    }
    return clear ? Band::Clear : opaque ? Band::Opaque : Band::Blended;
}

// A merged band keeps its first top and only gains height, so bands must come in from top to
// bottom without gaps.
void append(std::vector<Band>& bands, Band band) {
    if (!bands.empty() && bands.back().kind == band.kind)
        bands.back().height += band.height;
    else
        bands.push_back(band);
}

// The rows of RGBA pixels in bands of one kind each, short ones blended.
std::vector<Band> bandsOf(const std::uint8_t* pixels, int pitch, int width, int height) {
    std::vector<Band> runs;
    for (int y = 0; y < height; ++y)
        append(runs, {y, 1, rowKind(pixels + y * pitch, width)});
    // A second pass merges what the first found: runs of 100 clear, 5 opaque, 7 blended and 400
    // opaque rows become 100 clear, 12 blended and 400 opaque.
    std::vector<Band> bands;
    for (Band run : runs) {
        // A tile that is one single run keeps its kind however few rows it has.
        if (run.height < kShortestBand && runs.size() > 1) run.kind = Band::Blended;
        append(bands, run);
    }
    return bands;
}

} // namespace

// Scales the source into `part` (given its pixels here), copies the tiles
// out of it and gives each tile's bands; none when SDL cannot scale it.
// Touches only pixels: SDL's surfaces and formats are made and freed on the
// caller's thread.
std::vector<std::vector<Band>> ScaledPictureCache::scaleIntoTiles(Job job) {
    // The picture is scaled whole into one buffer and cut up afterwards, so the filtering runs on
    // across tile borders.
    std::vector<std::uint8_t> pixels(std::size_t(job.part->pitch) * std::size_t(job.part->h));
    job.part->pixels = pixels.data();
    std::vector<std::vector<Band>> bands;
    if (SDL_SoftStretchLinear(job.whole, &job.source, job.part, nullptr) == 0) {
        for (const TileTarget& tile : job.tiles) {
            auto* into = static_cast<std::uint8_t*>(tile.pixels);
            for (int row = 0; row < tile.area.h; ++row)
                std::memcpy(into + row * tile.pitch,
                            pixels.data() + (tile.area.y + row) * job.part->pitch + tile.area.x * 4,
                            std::size_t(tile.area.w) * 4);
            bands.push_back(bandsOf(into, tile.pitch, tile.area.w, tile.area.h));
        }
    }
    // The buffer ends with this call, while the surface lives on until `freeSurfaces`.
    job.part->pixels = nullptr;
    return bands;
}

bool ScaledPictureCache::Key::operator==(const Key& other) const {
    return texture == other.texture && x == other.x && y == other.y && w == other.w && h == other.h &&
           width == other.width && height == other.height;
}

std::size_t ScaledPictureCache::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<std::uint64_t>()(key.texture);
    // Multiplying before each mix makes the order of the fields count, so swapped x and y usually
    // hash apart.
    for (int part : {key.x, key.y, key.w, key.h, key.width, key.height})
        hash = hash * 1000003u ^ std::hash<int>()(part);
    return hash;
}

ScaledPictureCache::~ScaledPictureCache() {
    for (auto& [key, picture] : pictures_)
        release(picture);
    // After the pictures, because releasing them can add tiles to the spares.
    for (SDL_Texture* tile : spareTiles_)
        SDL_DestroyTexture(tile);
}

const ScaledPictureCache::Scaled& ScaledPictureCache::scaled(const Texture& texture, Texels texels,
                                                             const SDL_Rect& source, int width, int height,
                                                             unsigned long frame) {
    Key key{texture.getId(), source.x, source.y, source.w, source.h, width, height};
    auto found = pictures_.find(key);
    if (found == pictures_.end()) {
        // The entry stays even when scaling fails: it is then found without tiles and not tried
        // again until `dropUnused` erases it. References to map elements survive later insertions,
        // so the returned one does too.
        found = pictures_.emplace(key, Picture{}).first;
        start(found->second, key, texture, texels, std::launch::deferred);
    }
    Picture& picture = found->second;
    // Runs the deferred scaling here, or waits for a worker that `scaleAhead` started.
    finish(picture);
    picture.lastFrame = frame;
    return picture.scaled;
}

void ScaledPictureCache::scaleAhead(const Texture& texture, Texels texels, const SDL_Rect& source, int width,
                                    int height, unsigned long frame) {
    Key key{texture.getId(), source.x, source.y, source.w, source.h, width, height};
    auto found = pictures_.find(key);
    if (found != pictures_.end()) {
        // The stamp alone keeps a picture that is near but not yet drawn from being dropped.
        found->second.lastFrame = frame;
    } else if (frame != lastStartAhead_ && spareTiles_.size() >= fullTilesFor(width, height)) {
        // One a frame, into spare tiles: making them would cost this frame
        // (the edges' smaller tiles cost less).
        lastStartAhead_ = frame;
        Picture& picture = pictures_.emplace(key, Picture{}).first->second;
        picture.lastFrame = frame;
        start(picture, key, texture, texels, std::launch::async);
    }
}

// Rounds up each way: 1300x600 takes 3 columns by 2 rows, 6 tiles.
std::size_t ScaledPictureCache::tilesFor(int width, int height) {
    return std::size_t((width + kTileSize - 1) / kTileSize) *
           std::size_t((height + kTileSize - 1) / kTileSize);
}

// Rounds down each way: of the 6 tiles for 1300x600, 2 are whole.
std::size_t ScaledPictureCache::fullTilesFor(int width, int height) {
    return std::size_t(width / kTileSize) * std::size_t(height / kTileSize);
}

SDL_Texture* ScaledPictureCache::makeTile(int width, int height) const {
    return SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
}

// The tile leaves the spares, so the picture that takes it must hand it back or destroy it. Null
// when SDL cannot make one.
SDL_Texture* ScaledPictureCache::takeTile(int width, int height) {
    if (width != kTileSize || height != kTileSize) return makeTile(width, height);
    if (spareTiles_.empty()) return makeTile(kTileSize, kTileSize);
    SDL_Texture* tile = spareTiles_.back();
    spareTiles_.pop_back();
    return tile;
}

// The tiles' textures stay locked while the picture is scaled, so that it
// is written where it is drawn from; they are unlocked when it is done.
void ScaledPictureCache::start(Picture& picture, const Key& key, const Texture& texture, Texels texels,
                               std::launch how) {
    Job job{nullptr, {key.x, key.y, key.w, key.h}, nullptr, {}};
    for (int y = 0; y < key.height; y += kTileSize) {
        for (int x = 0; x < key.width; x += kTileSize) {
            // The last column and row get the remainder: for a width of 1300 the third tile starts
            // at 1024 and is 276 wide.
            SDL_Rect area{x, y, std::min(kTileSize, key.width - x), std::min(kTileSize, key.height - y)};
            TileTarget target{area, nullptr, 0};
            SDL_Texture* tile = takeTile(area.w, area.h);
            if (!tile || SDL_LockTexture(tile, nullptr, &target.pixels, &target.pitch) != 0) {
                if (tile) SDL_DestroyTexture(tile);
                // A skipped tile leaves the count short, which the check against `tilesFor` below
                // catches.
                continue;
            }
            picture.scaled.tiles.push_back({tile, area, {}});
            job.tiles.push_back(target);
        }
    }
    // SDL only reads the texture's pixels through this surface.
    job.whole = texels ? SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(texels.pixels),
                                                            texture.getPixelsWide(), texture.getPixelsHigh(),
                                                            32, texels.pitch, SDL_PIXELFORMAT_RGBA32)
                       : nullptr;
    job.part = SDL_CreateRGBSurfaceWithFormatFrom(nullptr, key.width, key.height, 32, key.width * 4,
                                                  SDL_PIXELFORMAT_RGBA32);
    // Recorded before the check, so that `release` can unlock the tiles and free the surfaces of a
    // failed start.
    picture.whole = job.whole;
    picture.part = job.part;
    picture.locked = true;
    if (!job.whole || !job.part || job.tiles.size() != tilesFor(key.width, key.height)) {
        log("ScaledPictureCache: cannot scale part of %s to %dx%d: %s", texture.getPath().c_str(), key.width,
            key.height, SDL_GetError());
        release(picture);
        return;
    }
    picture.source = const_cast<Texture*>(&texture); // held while its pixels are read
    // The function is static and owns its job, so a worker shares no member of the cache and needs
    // no lock.
    picture.scaling = std::async(how, scaleIntoTiles, std::move(job));
}

void ScaledPictureCache::finish(Picture& picture) {
    // `get` leaves the future invalid, so a picture is finished once and later calls return here.
    if (!picture.scaling.valid()) return;
    std::vector<std::vector<Band>> bands = picture.scaling.get();
    unlock(picture);
    // `start` adds to the picture's tiles and the job's together, so index i means the same tile
    // in both lists.
    for (std::size_t i = 0; i < picture.scaled.tiles.size() && i < bands.size(); ++i)
        picture.scaled.tiles[i].bands = std::move(bands[i]);
    if (bands.empty()) {
        // Logged before `release`, which lets go of the source named here.
        log("ScaledPictureCache: cannot scale part of %s: %s", picture.source->getPath().c_str(),
            SDL_GetError());
        release(picture);
    }
    freeSurfaces(picture);
}

void ScaledPictureCache::unlock(Picture& picture) {
    // Both `finish` and `release` come through here; the flag keeps a tile from being unlocked
    // twice.
    if (!picture.locked) return;
    for (Tile& tile : picture.scaled.tiles)
        SDL_UnlockTexture(tile.texture);
    picture.locked = false;
}

void ScaledPictureCache::freeSurfaces(Picture& picture) {
    SDL_FreeSurface(picture.whole);
    SDL_FreeSurface(picture.part);
    picture.whole = picture.part = nullptr;
    picture.source.reset();
}

// Gives the picture's tiles back (up to the spares kept) and lets go of the
// rest; waits for a scaling under way first.
void ScaledPictureCache::release(Picture& picture) {
    // A worker writes through the tiles' locked pixels and reads the surfaces, so none of them may
    // go before it ends.
    if (picture.scaling.valid()) picture.scaling.wait();
    unlock(picture);
    for (Tile& tile : picture.scaled.tiles) {
        bool full = tile.area.w == kTileSize && tile.area.h == kTileSize;
        // A spare keeps its old pixels; the next scaling overwrites every one of them.
        if (full && spareTiles_.size() < spareTilesKept_)
            spareTiles_.push_back(tile.texture);
        else
            SDL_DestroyTexture(tile.texture);
    }
    picture.scaled.tiles.clear();
    freeSurfaces(picture);
}

void ScaledPictureCache::keepSpareTiles(std::size_t count) {
    // A lower count destroys nothing: it limits what `release` keeps, and extra spares stay until
    // taken.
    spareTilesKept_ = count;
    if (spareTiles_.size() >= count) return;
    if (SDL_Texture* tile = makeTile(kTileSize, kTileSize)) spareTiles_.push_back(tile);
}

void ScaledPictureCache::dropUnused(unsigned long frame) {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        Picture& picture = it->second;
        // Asks without waiting. A running worker's picture is passed over, because releasing it
        // would block this frame.
        bool scaling = picture.scaling.valid() &&
                       picture.scaling.wait_for(std::chrono::seconds(0)) == std::future_status::timeout;
        // In frame 10 a picture last asked for in frame 9 stays and one from frame 8 goes.
        if (frame - picture.lastFrame > 1 && !scaling) {
            release(picture);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
