/*
 * Turns text recipes into samples. Each statement is parsed into a Voice, which is rendered into a
 * shared sample buffer, and the first bad line abandons the whole recipe. Effects render line by
 * line and get their echo at the end. Music first gathers its tracks with their steps, since a
 * track's notes follow its header on later lines, then renders each track over two passes of the
 * loop, mixes them and keeps the second pass. Neither path scales to the role's loudness; the role
 * and nudge are only recorded with the samples.
 */
#include "Sound.h"

#include <cmath>
#include <map>

#include "Source.h"

namespace content {

namespace {

bool waveNamed(const std::string& name, Wave& wave) {
    static const std::map<std::string, Wave> kWaves = {{"sine", Wave::Sine},         {"square", Wave::Square},
                                                       {"triangle", Wave::Triangle}, {"saw", Wave::Saw},
                                                       {"pluck", Wave::Pluck},       {"noise", Wave::Noise}};
    auto found = kWaves.find(name);
    if (found == kWaves.end()) return false;
    wave = found->second;
    return true;
}

// A frequency in Hz or a note name.
bool pitch(const Source& source, const SourceLine& line, std::size_t index, double& hz) {
    // A note name is tried first; a word that is not one leaves no positive frequency and is read
    // as a plain number, which overwrites hz.
    if (index < line.words.size() && (hz = noteFrequency(line.words[index])) > 0) return true;
    return source.number(line, index, hz);
}

// "name value…" pairs from word `index` on.
bool readOptions(const Source& source, const SourceLine& line, std::size_t index, Voice& voice) {
    // The length of each member list is also the number of values the option takes, so a new
    // option needs only an entry here.
    static const std::map<std::string, std::vector<double Voice::*>> kOptions = {
        {"amp", {&Voice::amp}},
        {"attack", {&Voice::attack}},
        {"decay", {&Voice::decay}},
        {"vibrato", {&Voice::vibratoDepth, &Voice::vibratoRate}},
        {"tremolo", {&Voice::tremoloDepth, &Voice::tremoloRate}},
        {"duty", {&Voice::duty}},
        {"lowpass", {&Voice::lowpass}},
    };
    while (index < line.words.size()) {
        auto found = kOptions.find(line.words[index]);
        if (found == kOptions.end()) return source.fail(line, "unknown option \"" + line.words[index] + "\"");
        // The index moves before each read, from the option's name to its first value, and ends on
        // the last value. For "vibrato 0.2 6 amp 0.5" it goes 0, 1, 2, and the increment after the
        // loop puts it on "amp".
        for (double Voice::*member : found->second)
            if (!source.number(line, ++index, voice.*member)) return false;
        ++index;
    }
    return true;
}

bool readTone(const Source& source, const SourceLine& line, Samples& out) {
    Voice voice;
    if (line.words.size() < 6 || !waveNamed(line.words[1], voice.wave))
        return source.fail(line, "tone WAVE START LENGTH FROM TO [OPTIONS]");
    if (!source.number(line, 2, voice.start) || !source.number(line, 3, voice.length) ||
        !pitch(source, line, 4, voice.from) || !pitch(source, line, 5, voice.to) ||
        !readOptions(source, line, 6, voice))
        return false;
    // The last argument depends only on the line's number, so a recipe renders with the same value
    // each time while its lines get different ones.
    renderVoice(voice, out, std::uint32_t(line.number * 7919));
    return true;
}

bool readNotes(const Source& source, const SourceLine& line, Samples& out) {
    Voice voice;
    double step = 0;
    if (line.words.size() < 6 || !waveNamed(line.words[1], voice.wave))
        return source.fail(line, "notes WAVE START STEP LENGTH NOTE… [OPTIONS]");
    if (!source.number(line, 2, voice.start) || !source.number(line, 3, step) ||
        !source.number(line, 4, voice.length))
        return false;
    std::vector<double> notes;
    std::size_t index = 5;
    // The note list has no count or end mark: the first word that is not a note ends it and starts
    // the options. An option name that also read as a note would be taken for one.
    for (double hz; index < line.words.size() && (hz = noteFrequency(line.words[index])) > 0; ++index)
        notes.push_back(hz);
    if (notes.empty()) return source.fail(line, "no notes");
    if (!readOptions(source, line, index, voice)) return false;
    double start = voice.start;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // Counted from the saved start rather than added up: start 0.1 and step 0.08 put the third
        // note at 0.26.
        voice.start = start + step * double(i);
        voice.from = voice.to = notes[i];
        renderVoice(voice, out, std::uint32_t(line.number * 7919 + i));
    }
    return true;
}

bool readNoise(const Source& source, const SourceLine& line, Samples& out) {
    Voice voice;
    voice.wave = Wave::Noise;
    // Both stay 0 when the recipe gives no band.
    voice.from = voice.to = 0;
    if (!source.number(line, 1, voice.start) || !source.number(line, 2, voice.length)) return false;
    std::size_t index = 3;
    // The band is optional, so a word starting with a digit tells it from an option name. It also
    // needs a second word after it, as FROM and TO come as a pair.
    if (index + 1 < line.words.size() && noteFrequency(line.words[index]) == 0 &&
        std::isdigit(static_cast<unsigned char>(line.words[index][0]))) {
        if (!source.number(line, 3, voice.from) || !source.number(line, 4, voice.to)) return false;
        index = 5;
    }
    if (!readOptions(source, line, index, voice)) return false;
    renderVoice(voice, out, std::uint32_t(line.number * 7919));
    return true;
}

// "level ROLE [LU]": the sound's role, and how far it moves within the role's band.
bool readLevel(const Source& source, const SourceLine& line, LevelledSound& sound) {
    if (line.words.size() < 2 || line.words.size() > 3) return source.fail(line, "level ROLE [LU]");
    const RoleLevel* role = roleNamed(line.words[1]);
    if (!role) return source.fail(line, "unknown role \"" + line.words[1] + "\" (repeating, event, warning)");
    sound.role = role->role;
    sound.nudge = 0;
    if (line.words.size() == 3 && !source.number(line, 2, sound.nudge)) return false;
    // The limit holds both ways: a role with a maxNudge of 2.5 accepts -2.5 to 2.5.
    if (std::abs(sound.nudge) > role->maxNudge)
        return source.fail(line, "a " + line.words[1] + " sound moves at most " +
                                     std::to_string(role->maxNudge) + " LU from its level");
    return true;
}

} // namespace

std::optional<LevelledSound> readSoundRecipe(const std::filesystem::path& path) {
    Source source;
    if (!source.read(path)) return std::nullopt;
    LevelledSound sound;
    Samples& out = sound.samples;
    // Held back until all lines are read, so the echo covers every voice wherever its statement
    // stands. A later echo statement overwrites an earlier one.
    struct Echo {
        double delay = 0, feedback = 0, repeats = 4;
    } echo;
    for (const SourceLine& line : source.lines()) {
        // Relies on each line from the source holding at least one word.
        const std::string& statement = line.words[0];
        bool ok = true;
        if (statement == "tone")
            ok = readTone(source, line, out);
        else if (statement == "notes")
            ok = readNotes(source, line, out);
        else if (statement == "noise")
            ok = readNoise(source, line, out);
        else if (statement == "level")
            ok = readLevel(source, line, sound);
        else if (statement == "echo")
            ok = source.number(line, 1, echo.delay) && source.number(line, 2, echo.feedback) &&
                 (line.words.size() < 4 || source.number(line, 3, echo.repeats));
        else
            ok = source.fail(line, "unknown statement \"" + statement + "\"");
        if (!ok) return std::nullopt;
    }
    // The comma drops the result of fail, which is called for its report, and returns nullopt.
    if (out.empty()) return source.fail("the recipe makes no sound"), std::nullopt;
    if (echo.delay > 0) addEcho(out, echo.delay, echo.feedback, int(echo.repeats));
    return sound;
}

namespace {

struct Track {
    Voice voice;
    std::string drum; // "kick", "snare", "hat" or empty
    double step = 1;  // beats
    // The delay is in beats here, unlike the echo statement of a sound effect, whose delay is
    // passed on unconverted.
    double echoDelay = 0, echoFeedback = 0;
    std::vector<std::string> steps;
};

// A drum hit as a voice at `start`.
std::vector<Voice> drumHit(const Track& track, double start) {
    // Starting from the track's voice keeps options such as amp and lowpass. Wave, pitch, length
    // and decay are set per drum below, so a decay option has no effect on a drum track.
    Voice v = track.voice;
    v.start = start;
    if (track.drum == "kick") {
        v.wave = Wave::Sine, v.from = 130, v.to = 45, v.length = 0.22, v.decay = 14;
        return {v};
    }
    Voice noise = v;
    noise.wave = Wave::Noise;
    if (track.drum == "snare") {
        noise.from = 1800, noise.to = 1200, noise.length = 0.18, noise.decay = 22;
        Voice body = v;
        body.wave = Wave::Triangle, body.from = 210, body.to = 160, body.length = 0.1, body.decay = 30;
        return {noise, body};
    }
    noise.from = 7000, noise.to = 7000, noise.length = 0.05, noise.decay = 60;
    return {noise};
}

bool readTrackHeader(const Source& source, const SourceLine& line, Track& track) {
    if (line.words.size() < 3) return source.fail(line, "track WAVE STEP [OPTIONS] [echo DELAY FEEDBACK]");
    const std::string& wave = line.words[1];
    if (wave == "kick" || wave == "snare" || wave == "hat")
        track.drum = wave;
    else if (!waveNamed(wave, track.voice.wave))
        return source.fail(line, "unknown wave \"" + wave + "\"");
    // The step later divides the loop's length, so it must be above zero.
    if (!source.number(line, 2, track.step) || track.step <= 0) return false;
    // Works on a copy because echo belongs to the track and not to the voice: its three words are
    // cut out before readOptions, which would refuse the name.
    SourceLine options = line;
    options.words.erase(options.words.begin(), options.words.begin() + 3);
    for (std::size_t i = 0; i < options.words.size(); ++i)
        if (options.words[i] == "echo") {
            if (!source.number(options, i + 1, track.echoDelay) ||
                !source.number(options, i + 2, track.echoFeedback))
                return false;
            options.words.erase(options.words.begin() + long(i), options.words.begin() + long(i) + 3);
            break;
        }
    options.words.insert(options.words.begin(), "track");
    return readOptions(source, options, 1, track.voice);
}

// The track's voices over one pass of the loop starting at `offset` seconds.
bool renderTrack(const Source& source, const Track& track, double beat, double loopBeats, double offset,
                 Samples& out, std::uint32_t seed) {
    // Steps in one pass: 64 beats at a step of 0.5 make 128.
    std::size_t count = std::size_t(std::llround(loopBeats / track.step));
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& word = track.steps[i % track.steps.size()];
        // A "-" makes no voice of its own; the note before it has already counted it in its
        // length.
        if (word == "." || word == "-") continue;
        std::size_t held = 1;
        // Counts the note's own step and each "-" after it: "C4 - - ." gives 3. The look-ahead
        // wraps round the step list as the playing does, and the limit on count stops a note at
        // the end of the pass.
        while (track.steps[(i + held) % track.steps.size()] == "-" && i + held < count)
            ++held;
        double start = offset + double(i) * track.step * beat;
        // Any word that is not "." or "-" hits the drum; it is not checked as a note.
        if (!track.drum.empty()) {
            for (const Voice& voice : drumHit(track, start))
                renderVoice(voice, out, seed + std::uint32_t(i));
            continue;
        }
        std::size_t from = 0;
        // Splits a chord at each "+": "C4+E4+G4" starts notes at 0, 3 and 6, and all of them share
        // one start and length.
        while (from <= word.size()) {
            std::size_t plus = word.find('+', from);
            std::string note = word.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
            double hz = noteFrequency(note);
            if (hz <= 0) return source.fail("\"" + note + "\" is not a note");
            Voice voice = track.voice;
            voice.start = start;
            // The extra quarter of a second lets the note run on past its last step. With a beat
            // of 0.5 s, a step of 1 and 3 steps held, it lasts 1.75 s.
            voice.length = double(held) * track.step * beat + 0.25;
            voice.from = voice.to = hz;
            // Adding the note's place in the word gives the notes of one chord different values.
            renderVoice(voice, out, seed + std::uint32_t(i * 31 + from));
            if (plus == std::string::npos) break;
            from = plus + 1;
        }
    }
    return true;
}

} // namespace

std::optional<LevelledSound> readMusicRecipe(const std::filesystem::path& path) {
    Source source;
    if (!source.read(path)) return std::nullopt;
    double tempo = 100, bars = 16;
    std::vector<Track> tracks;
    for (const SourceLine& line : source.lines()) {
        const std::string& statement = line.words[0];
        bool ok = true;
        if (statement == "tempo")
            ok = source.expectWords(line, 1) && source.number(line, 1, tempo);
        else if (statement == "bars")
            ok = source.expectWords(line, 1) && source.number(line, 1, bars);
        else if (statement == "track")
            ok = readTrackHeader(source, line, tracks.emplace_back());
        else if (tracks.empty())
            ok = source.fail(line, "notes before the first track");
        else
            tracks.back().steps.insert(tracks.back().steps.end(), line.words.begin(), line.words.end());
        if (!ok) return std::nullopt;
    }
    // At tempo 120 with 16 bars a beat is 0.5 s, and the loop is 64 beats or 32 s long.
    double beat = 60.0 / tempo, loopBeats = bars * 4;
    std::size_t loop = std::size_t(std::llround(loopBeats * beat * kSampleRate));
    Samples mix(2 * loop, 0.0f);
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        if (tracks[t].steps.empty()) return source.fail("a track without notes"), std::nullopt;
        // Each track has its own buffer so that its echo does not touch the others.
        Samples own;
        // Both passes go into the buffer before the echo is added, so echoes from the end of the
        // first pass fall into the second. The seed does not depend on the pass.
        for (int pass = 0; pass < 2; ++pass)
            if (!renderTrack(source, tracks[t], beat, loopBeats, pass * loopBeats * beat, own,
                             std::uint32_t(t * 100003 + 17)))
                return std::nullopt;
        if (tracks[t].echoDelay > 0) addEcho(own, tracks[t].echoDelay * beat, tracks[t].echoFeedback, 6);
        // The buffer's length need not match the mix, and whatever runs past the second pass is
        // dropped.
        for (std::size_t i = 0; i < std::min(own.size(), mix.size()); ++i)
            mix[i] += own[i];
    }
    LevelledSound music;
    music.role = Role::Music;
    music.samples.assign(mix.begin() + long(loop), mix.end());
    return music;
}

} // namespace content
