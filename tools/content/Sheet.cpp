/*
 * Collects pictures under a profile name and later paints one labelled page for each profile. add
 * shrinks its picture at once, so large originals are not held until the end. save then goes over
 * a profile's items twice: the first pass fixes the cells and from them the page size, which the
 * canvas needs when it is made, and the second paints pictures and labels at those places.
 */
#include "Sheet.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "Label.h"
#include "Output.h"
#include "Packer.h"

namespace content {

namespace {

constexpr int kLargest = 160;
constexpr int kLabelHeight = 14;
constexpr int kCellPadding = 6;
constexpr int kSheetWidth = 1600;
constexpr Rgba kLabelColour{40, 30, 60, 255};

// Takes one source pixel for each target pixel, without averaging. A 320 by 100 picture gets
// factor 0.5 and becomes 160 by 50; for 1000 by 2 the height works out below 1, and the lower
// bound keeps it at one pixel.
Canvas shrunk(const Canvas& picture) {
    int side = std::max(picture.width(), picture.height());
    if (side <= kLargest) return picture;
    double factor = double(kLargest) / side;
    Canvas small(std::max(1, int(picture.width() * factor)), std::max(1, int(picture.height() * factor)));
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            small.set(x, y, picture.at(int(x / factor), int(y / factor)));
    return small;
}

} // namespace

void Sheet::add(const std::string& profile, const std::string& atlas, const std::string& frame,
                const Canvas& picture) {
    sheets_[profile].push_back({atlas + ": " + frame, shrunk(picture)});
}

bool Sheet::save(const std::filesystem::path& folder) const {
    std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)> font(TTF_OpenFont(font_.c_str(), 10), TTF_CloseFont);
    bool ok = true;
    for (const auto& [profile, items] : sheets_) {
        // Rows in the order the frames were made, so an animation reads left to right.
        std::vector<PackSize> cells;
        std::vector<PackPlace> places;
        int x = kCellPadding, y = kCellPadding, rowHeight = 0, width = 0;
        for (const Item& item : items) {
            // Narrow pictures still get 120 pixels, which leaves room for the label.
            PackSize cell{std::max(item.picture.width(), 120), item.picture.height() + kLabelHeight};
            // x already counts the gap after the last cell. Cells 120 wide start at 6, 132, 258
            // and so on; the thirteenth would start at 1518 and end at 1638, past 1600, so it
            // opens a new row.
            if (x + cell.width > kSheetWidth) x = kCellPadding, y += rowHeight + kCellPadding, rowHeight = 0;
            places.push_back({x, y});
            cells.push_back(cell);
            x += cell.width + kCellPadding;
            rowHeight = std::max(rowHeight, cell.height);
            width = std::max(width, x);
        }
        Packing packed{width, y + rowHeight + kCellPadding, places};
        const Packing* packing = &packed;
        Canvas page(packing->width, packing->height);
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                std::uint8_t shade = ((x / 8 + y / 8) % 2) ? 236 : 250;
                page.set(x, y, {shade, shade, shade, 255});
            }
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            PackPlace at = packing->places[i];
            for (int y = 0; y < item.picture.height(); ++y)
                for (int x = 0; x < item.picture.width(); ++x)
                    page.blend(at.x + x, at.y + y, item.picture.at(x, y), 255);
            drawLabel(page, font.get(), item.label, at.x, at.y + item.picture.height(), cells[i].width,
                      kLabelColour);
        }
        std::string name = profile;
        std::replace(name.begin(), name.end(), '/', '_');
        // Saving comes before the test of ok, so one failed page does not stop the later ones from
        // being written.
        ok = savePng(page, folder / (name + ".png")) && ok;
    }
    return ok;
}

} // namespace content
