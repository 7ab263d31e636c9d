/*
 * Converts float samples to 16-bit PCM, encodes them in one call into a buffer sized for the worst
 * case, then writes the result as one file. The settings must all precede lame_init_params, and
 * the tag can be fetched only after the flush, when the totals are known.
 */
#include "Mp3.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "Output.h"

namespace content {

namespace {

// Lets the unique_ptr close the encoder on each return path.
struct LameClose {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

} // namespace

bool writeMp3(const Samples& samples, int kbps, const std::filesystem::path& path) {
    std::unique_ptr<lame_global_flags, LameClose> lame(lame_init());
    lame_set_in_samplerate(lame.get(), kSampleRate);
    lame_set_out_samplerate(lame.get(), kSampleRate);
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_brate(lame.get(), kbps);
    lame_set_quality(lame.get(), 2);
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) {
        std::fprintf(stderr, "content: LAME refuses the settings for %s\n", path.c_str());
        return false;
    }
    std::vector<short> pcm(samples.size());
    // Clamping comes first because a value beyond the range of short cannot be converted: 1.5
    // becomes 32767.
    std::transform(samples.begin(), samples.end(), pcm.begin(),
                   [](float s) { return short(std::clamp(s, -1.0f, 1.0f) * 32767.0f); });
    // LAME's bound for one encode call, plus room for the flush: 44100 samples give 55125 + 7200 +
    // 8192 = 70517 bytes.
    std::string mp3(std::size_t(1.25 * double(pcm.size()) + 7200) + 8192, '\0');
    auto* buffer = reinterpret_cast<unsigned char*>(mp3.data());
    int made =
        lame_encode_buffer(lame.get(), pcm.data(), pcm.data(), int(pcm.size()), buffer, int(mp3.size()));
    // A negative result is an error code, so it must not be used as an offset.
    int flushed = made < 0 ? made : lame_encode_flush(lame.get(), buffer + made, int(mp3.size()) - made);
    if (made < 0 || flushed < 0) {
        std::fprintf(stderr, "content: LAME cannot encode %s\n", path.c_str());
        return false;
    }
    mp3.resize(std::size_t(made + flushed));
    // The LAME tag goes into the first frame, which was written as a placeholder.
    unsigned char tag[2880];
    std::size_t tagSize = lame_get_lametag_frame(lame.get(), tag, sizeof tag);
    if (tagSize > 0 && tagSize <= mp3.size()) std::copy(tag, tag + tagSize, mp3.begin());
    return writeText(mp3, path);
}

} // namespace content
