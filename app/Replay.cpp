/*
 * Turns a run's input into line-based text and back. formatReplay writes five header lines, then
 * one line for each event; parseReplay reads the header in that same fixed order and hands each
 * non-empty line after it to parseEvent, which chooses the fields to read by the event's kind.
 * Both directions take the kinds' names from one table, so a change to it also changes which
 * existing texts can be read. Parsing gives up at the first bad line and reports it through the
 * error string.
 */
#include "app/Replay.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "engine/platform/LaunchOptions.h"

namespace app {

namespace {

using Kind = ReplayEvent::Kind;

// PadAxis is left out because it shares the word "pad" with PadButton: nameOf handles it apart,
// and parseNamedEvent tells the two by the word "axis". Any other kind missing here would be
// written as "end".
constexpr std::array<std::pair<Kind, const char*>, 11> kKindNames{{{Kind::Began, "began"},
                                                                   {Kind::Moved, "moved"},
                                                                   {Kind::Ended, "ended"},
                                                                   {Kind::Cancelled, "cancelled"},
                                                                   {Kind::Accelerate, "accel"},
                                                                   {Kind::Back, "back"},
                                                                   {Kind::Device, "device"},
                                                                   {Kind::Navigate, "nav"},
                                                                   {Kind::Key, "key"},
                                                                   {Kind::PadButton, "pad"},
                                                                   {Kind::End, "end"}}};

const char* nameOf(Kind kind) {
    if (kind == Kind::PadAxis) return "pad";
    for (const auto& [known, name] : kKindNames)
        if (known == kind) return name;
    return "end";
}

std::optional<Kind> kindNamed(const std::string& name) {
    for (const auto& [kind, known] : kKindNames)
        if (name == known) return kind;
    return std::nullopt;
}

bool isTouchKind(Kind kind) {
    return kind == Kind::Began || kind == Kind::Moved || kind == Kind::Ended || kind == Kind::Cancelled;
}

// Shortest text that reads back as the same float or double.
std::string exact(double value, int digits) {
    char text[40];
    // Nine significant digits are enough to restore a float and seventeen a double. %g drops
    // trailing zeros, so 240 stays "240", while the float 1/60 at nine digits becomes
    // "0.0166666675".
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

std::string formatEvent(const ReplayEvent& event) {
    std::string line = std::to_string(event.frame) + " " + nameOf(event.kind);
    if (isTouchKind(event.kind)) {
        // The whole touch set goes on one line, three words for each touch: two fingers give "120
        // began 0 240 160 1 300 90".
        for (const auto& [id, at] : event.touches)
            line += " " + std::to_string(id) + " " + exact(at.x, 9) + " " + exact(at.y, 9);
    } else if (event.kind == Kind::Accelerate) {
        const engine::Acceleration& a = event.acceleration;
        line += " " + exact(a.x, 17) + " " + exact(a.y, 17) + " " + exact(a.z, 17);
    } else if (event.kind == Kind::Device) {
        line += std::string(" ") + engine::inputDeviceName(event.device);
    } else if (event.kind == Kind::Navigate) {
        line += std::string(" ") + engine::navigationName(event.navigation);
    } else if (event.kind == Kind::PadAxis) {
        // Tested before isRaw(), which is also true for PadAxis and would write the axis as a
        // button going up or down.
        line += " axis " + event.control + " " + std::to_string(event.value);
    } else if (event.isRaw()) {
        line += std::string(event.down ? " down " : " up ") + event.control;
    }
    return line;
}

bool readHeaderLine(std::istream& in, const char* key, std::string& value) {
    std::string line;
    if (!std::getline(in, line)) return false;
    std::istringstream words(line);
    std::string name;
    words >> name;
    if (name != key) return false;
    // The rest of the line is taken, not one word, so a level's file path may contain spaces.
    std::getline(words >> std::ws, value);
    return !value.empty();
}

// The words after the kind of a device, nav, key or pad line.
bool parseNamedEvent(std::istringstream& words, ReplayEvent& event) {
    std::string word;
    switch (event.kind) {
    case Kind::Device:
        return (words >> word) && engine::inputDeviceNamed(word.c_str(), event.device);
    case Kind::Navigate:
        return (words >> word) && engine::navigationNamed(word.c_str(), event.navigation);
    case Kind::Key:
    case Kind::PadButton:
        if (!(words >> word)) return false;
        if (event.kind == Kind::PadButton && word == "axis") {
            // The table gave PadButton for "pad"; only this second word shows that the line is an
            // axis. "50 pad axis leftx -32768" passes the range check, and 32768 would fail it.
            event.kind = Kind::PadAxis;
            return static_cast<bool>(words >> event.control >> event.value) && event.value >= -32768 &&
                   event.value <= 32767;
        }
        if (word != "down" && word != "up") return false;
        event.down = word == "down";
        return static_cast<bool>(words >> event.control);
    default:
        // Back and End have no further words; parseEvent refuses the line if something follows
        // them.
        return true;
    }
}

// A frame number: digits only (the stream would take "-5" as a huge
// unsigned), at most a day of play.
std::optional<unsigned long> parseFrame(const std::string& word) {
    unsigned long frame = 0;
    const char* end = word.data() + word.size();
    auto [stop, failure] = std::from_chars(word.data(), end, frame);
    // from_chars takes neither a sign nor leading blanks here, and stops at the first non-digit,
    // so "12x" fails because stop is not at the end. The largest frame accepted is 5184000.
    if (failure != std::errc() || stop != end || frame > kMaxReplayFrame) return std::nullopt;
    return frame;
}

// Sets `error` only for a bad frame number; on other failures it leaves the text alone, so the
// caller's default reason stands.
std::optional<ReplayEvent> parseEvent(const std::string& line, std::string& error) {
    std::istringstream words(line);
    ReplayEvent event;
    std::string frame, kindName;
    if (!(words >> frame >> kindName)) return std::nullopt;
    std::optional<unsigned long> frameNumber = parseFrame(frame);
    if (!frameNumber) {
        error = "frame " + frame + " is out of range (0 to " + std::to_string(kMaxReplayFrame) + ")";
        return std::nullopt;
    }
    event.frame = *frameNumber;
    std::optional<Kind> kind = kindNamed(kindName);
    if (!kind) return std::nullopt;
    event.kind = *kind;
    if (isTouchKind(event.kind)) {
        int id;
        float x, y;
        // Runs until a group of id, x and y cannot be read, which is also how a good line ends. At
        // least one touch is required.
        while (words >> id >> x >> y)
            event.touches.emplace_back(id, engine::Point(x, y));
        if (event.touches.empty()) return std::nullopt;
    } else if (event.kind == Kind::Accelerate) {
        engine::Acceleration& a = event.acceleration;
        if (!(words >> a.x >> a.y >> a.z)) return std::nullopt;
    } else if (!parseNamedEvent(words, event)) {
        return std::nullopt;
    }
    // Blanks at the end are skipped first, so they do no harm, while "400 back now" still has a
    // word left and is refused.
    words >> std::ws;
    if (!words.eof()) return std::nullopt; // something left over
    return event;
}

} // namespace

// Relies on the events being in frame order, which makes the last one the latest.
unsigned long Replay::lastFrame() const { return events.empty() ? 0 : events.back().frame; }

std::string formatReplay(const Replay& replay) {
    std::string text = "wumpo-replay 1\n";
    text += "level " + replay.level + "\n";
    text += "profile " + replay.profile + "\n";
    text += "seed " + std::to_string(replay.seed) + "\n";
    text += "dt " + exact(replay.dt, 9) + "\n";
    for (const ReplayEvent& event : replay.events)
        text += formatEvent(event) + "\n";
    return text;
}

std::optional<Replay> parseReplay(const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string line;
    // The first line must match exactly, the format number included, so text with another number
    // is refused before its header is read.
    if (!std::getline(in, line) || line != "wumpo-replay 1") {
        error = "line 1: not a replay (expected \"wumpo-replay 1\")";
        return std::nullopt;
    }
    Replay replay;
    std::string seed, dt;
    // Each call consumes one line and || runs them from left to right, so this order is the file's
    // order and must match formatReplay's.
    if (!readHeaderLine(in, "level", replay.level) || !readHeaderLine(in, "profile", replay.profile) ||
        !readHeaderLine(in, "seed", seed) || !readHeaderLine(in, "dt", dt)) {
        error = "lines 2-5: the header needs level, profile, seed and dt";
        return std::nullopt;
    }
    // The helpers' own messages are dropped; the error below names the header lines instead.
    std::string unused;
    std::optional<std::uint32_t> seedNumber = engine::parseSeed(seed, unused);
    std::optional<float> step = engine::parseFrameStep(dt, unused);
    if (!seedNumber || !step) {
        error =
            "lines 4-5: the seed must be a whole number from 0 to 4294967295 and dt a finite number above 0";
        return std::nullopt;
    }
    replay.seed = *seedNumber;
    replay.dt = *step;
    int number = 5;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        std::string reason = "not an event in frame order";
        std::optional<ReplayEvent> event = parseEvent(line, reason);
        // Equal frames are allowed, so several events can share one: after frame 120, another 120
        // passes and 119 is refused with the default reason.
        if (!event || (!replay.events.empty() && event->frame < replay.events.back().frame)) {
            error = "line " + std::to_string(number) + ": " + reason + ": " + line;
            return std::nullopt;
        }
        replay.events.push_back(std::move(*event));
    }
    return replay;
}

} // namespace app
