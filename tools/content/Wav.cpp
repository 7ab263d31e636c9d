/*
 * Loads a WAV file whole and walks its chunks, taking the format from "fmt " and returning the
 * samples of the first "data" chunk that follows a usable one; other chunks are skipped.
 */
#include "Wav.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace content {

namespace {

std::uint32_t little(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    // Last byte first, so 44 AC 00 00 gives 44100 whatever the machine's byte order; the unsigned
    // cast stops bytes above 7F from spreading their sign.
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | std::uint8_t(bytes[at + std::size_t(i)]);
    return value;
}

std::optional<WavSound> fail(const std::filesystem::path& path, const char* why) {
    std::fprintf(stderr, "content: %s: %s\n", path.c_str(), why);
    return std::nullopt;
}

} // namespace

std::optional<WavSound> readWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(path, "cannot be read");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return fail(path, "not a WAV file");
    WavSound sound;
    bool format = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::string id = bytes.substr(at, 4);
        std::size_t size = little(bytes, at + 4, 4), body = at + 8;
        // The loop condition keeps body within the file, so the subtraction cannot wrap.
        if (size > bytes.size() - body) return fail(path, "a chunk runs past the end");
        if (id == "fmt " && size >= 16) {
            if (little(bytes, body, 2) != 1 || little(bytes, body + 14, 2) != 16)
                return fail(path, "not 16-bit PCM");
            sound.channels = int(little(bytes, body + 2, 2));
            sound.rate = int(little(bytes, body + 4, 4));
            format = sound.channels > 0 && sound.rate > 0;
        } else if (id == "data" && format) {
            sound.samples.resize(size / 2);
            // The cast to 16 bits brings the sign back: 0x8000 becomes -32768 and so -1.
            for (std::size_t i = 0; i < sound.samples.size(); ++i)
                sound.samples[i] = float(std::int16_t(little(bytes, body + 2 * i, 2))) / 32768.0f;
            return sound;
        }
        // Chunks start at even offsets: one of 5 bytes is followed by a pad byte that its size
        // leaves out.
        at = body + size + (size & 1);
    }
    return fail(path, "no format or no data");
}

} // namespace content
