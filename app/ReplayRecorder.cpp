/*
 * Records the director's input as a list of frame-numbered events and plays such a list back into
 * the director. The recorder listens through the director's input observer for as long as it
 * lives, takes back presses through a call of their own, and closes the list with an End event on
 * saving. The player walks its list with an index that only moves forward, once before each frame,
 * and rescales touches if the design size differs from the recorded one. Both number the coming
 * frame in the same way, so a back press is replayed before the frame it was recorded for.
 */
#include "app/ReplayRecorder.h"

#include <fstream>

#include "app/XBDisplayProfile.h"
#include "engine/core/Log.h"
#include "engine/platform/LaunchOptions.h"

namespace app {

namespace {

using Kind = ReplayEvent::Kind;

Kind kindOf(engine::Director::InputPhase phase) {
    switch (phase) {
    case engine::Director::InputPhase::Began:
        return Kind::Began;
    case engine::Director::InputPhase::Moved:
        return Kind::Moved;
    case engine::Director::InputPhase::Ended:
        return Kind::Ended;
    case engine::Director::InputPhase::Cancelled:
        return Kind::Cancelled;
    case engine::Director::InputPhase::Navigate:
        return Kind::Navigate;
    case engine::Director::InputPhase::Device:
        return Kind::Device;
    case engine::Director::InputPhase::Accelerate:
        break;
    }
    // Accelerate shares this return with a phase the switch does not name, so a new phase needs
    // its own case or it is recorded as an acceleration.
    return Kind::Accelerate;
}

ReplayEvent eventAt(unsigned long frame, Kind kind) {
    ReplayEvent event;
    event.frame = frame;
    event.kind = kind;
    return event;
}

// The number of the frame about to run: after 120 frames it is 121.
unsigned long nextFrame() { return engine::Director::shared().getTotalFrames() + 1; }

} // namespace

ReplayRecorder::ReplayRecorder(Replay header) : recorded(std::move(header)) {
    // Only the header values of the argument are wanted; events it brought along would otherwise
    // be saved in front of the new ones.
    recorded.events.clear();
    // The observer holds a pointer to this recorder, so the object must stay where it is and
    // unhook itself before it goes.
    engine::Director::shared().setInputObserver(
        [this](unsigned long frame, const engine::Director::Input& input) {
            ReplayEvent event = eventAt(frame, kindOf(input.phase));
            event.touches = input.touches;
            if (event.kind == Kind::Accelerate) event.acceleration = input.acceleration;
            event.navigation = input.navigation;
            event.device = input.device;
            recorded.events.push_back(std::move(event));
        });
}

ReplayRecorder::~ReplayRecorder() { engine::Director::shared().setInputObserver(nullptr); }

void ReplayRecorder::noteBack() { recorded.events.push_back(eventAt(nextFrame(), Kind::Back)); }

bool ReplayRecorder::save(const std::string& path) {
    // Stamped with the last frame run, not the coming one: a save after 300 frames writes End at
    // 300. The event goes into the recording itself, so replay() shows it afterwards.
    recorded.events.push_back(eventAt(engine::Director::shared().getTotalFrames(), Kind::End));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << formatReplay(recorded);
    // The flush brings out errors of buffered writes before the result is tested; a file that did
    // not open fails here too.
    if (out.flush()) return true;
    engine::log("wumpo: cannot write the replay %s", path.c_str());
    return false;
}

// Works out the recording's design size once, for mapped() to use on later touches. A profile that
// does not parse is no error: its message is dropped and the touches play unscaled.
ReplayPlayer::ReplayPlayer(Replay replay, BackHandler backHandler)
    : played(std::move(replay)), back(std::move(backHandler)) {
    std::string unused;
    if (std::optional<engine::DeviceProfile> device = engine::parseDeviceProfile(played.profile, unused))
        recordedDesign = viewDesignSize(device->frame, device->dpi);
}

engine::Director::TouchPoints ReplayPlayer::mapped(const engine::Director::TouchPoints& touches) const {
    engine::Size playing = engine::Director::shared().getWinSize();
    // The same design plays the points as they were recorded, bit for bit.
    if (recordedDesign.width <= 0 || recordedDesign.height <= 0 || playing == recordedDesign) return touches;
    // Each axis has its own ratio. From 480 x 320 to 1024 x 768 they are about 2.13 and 2.4, so a
    // touch at (240, 160), the middle, lands at (512, 384), again the middle.
    float scaleX = playing.width / recordedDesign.width, scaleY = playing.height / recordedDesign.height;
    engine::Director::TouchPoints points = touches;
    for (auto& [id, at] : points)
        at = engine::Point(at.x * scaleX, at.y * scaleY);
    return points;
}

bool ReplayPlayer::hasRawInput() const {
    for (const ReplayEvent& event : played.events)
        if (event.isRaw()) return true;
    return false;
}

void ReplayPlayer::beforeFrame() {
    engine::Director& director = engine::Director::shared();
    unsigned long frame = nextFrame();
    // Relies on the events being in frame order, as the loop stops at the first later one. Before
    // frame 10, an event of frame 8 is passed over, those of frame 10 are played and one of frame
    // 11 waits for the next call.
    for (; next < played.events.size() && played.events[next].frame <= frame; ++next) {
        const ReplayEvent& event = played.events[next];
        if (event.frame < frame) continue; // before the run started
        switch (event.kind) {
        case Kind::Began:
            director.queueTouchesBegan(mapped(event.touches));
            break;
        case Kind::Moved:
            director.queueTouchesMoved(mapped(event.touches));
            break;
        case Kind::Ended:
            director.queueTouchesEnded(mapped(event.touches));
            break;
        case Kind::Cancelled:
            director.queueTouchesCancelled(mapped(event.touches));
            break;
        case Kind::Accelerate:
            director.queueAcceleration(event.acceleration);
            break;
        // The handler runs right here, before the frame, whereas touches and readings are queued
        // for the director.
        case Kind::Back:
            if (back) back();
            break;
        case Kind::Navigate:
            director.queueNavigation(event.navigation);
            break;
        case Kind::Device:
            director.queueInputDevice(event.device);
            break;
        case Kind::Key:
        case Kind::PadButton:
        case Kind::PadAxis:
            if (raw) raw(event);
            break;
        case Kind::End:
            break;
        }
    }
}

// Goes by frame number, not by events left, so quiet frames before the last one still run. With a
// last frame of 300 it turns true once 300 frames have run.
bool ReplayPlayer::isOver() const { return nextFrame() > played.lastFrame(); }

} // namespace app
