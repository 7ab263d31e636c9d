/*
 * Splits a text file into numbered lines of words and converts single words to values for the
 * recipe readers. read comes first, since it sets the path that messages carry. The converters
 * take an index into a line's words, where 0 is the statement's name, and report failure through
 * fail, so callers can chain them and just return false.
 */
#include "Source.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace content {

bool Source::read(const std::filesystem::path& path) {
    path_ = path;
    lines_.clear();
    std::ifstream in(path);
    if (!in) return fail("cannot be read");
    std::string text;
    // Blank and comment lines are counted though not stored, so reported numbers match the file.
    for (int number = 1; std::getline(in, text); ++number) {
        // Without a "#", find gives npos and substr keeps the whole line.
        text = text.substr(0, text.find('#'));
        std::istringstream words(text);
        SourceLine line{number, {}};
        for (std::string word; words >> word;)
            line.words.push_back(word);
        if (!line.words.empty()) lines_.push_back(std::move(line));
    }
    return true;
}

bool Source::fail(const SourceLine& line, const std::string& message) const {
    std::fprintf(stderr, "content: %s:%d: %s\n", path_.c_str(), line.number, message.c_str());
    return false;
}

bool Source::fail(const std::string& message) const {
    std::fprintf(stderr, "content: %s: %s\n", path_.c_str(), message.c_str());
    return false;
}

bool Source::expectWords(const SourceLine& line, std::size_t count) const {
    // The extra one is the statement's name.
    if (line.words.size() == count + 1) return true;
    return fail(line, "\"" + line.words[0] + "\" takes " + std::to_string(count) + " values");
}

bool Source::number(const SourceLine& line, std::size_t index, double& value) const {
    // An index past the end gives an empty word, which is then reported instead of read out of
    // range.
    const std::string& word = index < line.words.size() ? line.words[index] : std::string();
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word has to be used up: "12px" parses as 12 but stops at the "p" and is refused.
    if (!word.empty() && error == std::errc() && end == word.data() + word.size()) return true;
    return fail(line, "\"" + word + "\" is not a number");
}

bool Source::integer(const SourceLine& line, std::size_t index, int& value) const {
    const std::string& word = index < line.words.size() ? line.words[index] : std::string();
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // "3.5" stops at the point and a value too large for int sets the error, so both are refused.
    if (!word.empty() && error == std::errc() && end == word.data() + word.size()) return true;
    return fail(line, "\"" + word + "\" is not a whole number");
}

bool Source::colour(const SourceLine& line, std::size_t index, Rgba& value) const {
    const std::string& word = index < line.words.size() ? line.words[index] : std::string();
    unsigned bits = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), bits, 16);
    bool whole = error == std::errc() && end == word.data() + word.size();
    // Six digits get full opacity: "ff8000" becomes ff8000ff, that is 255, 128, 0, 255.
    if (whole && word.size() == 6) bits = (bits << 8) | 0xff;
    if (!whole || (word.size() != 6 && word.size() != 8))
        return fail(line, "\"" + word + "\" is not a colour (RRGGBB or RRGGBBAA)");
    value = {std::uint8_t(bits >> 24), std::uint8_t(bits >> 16), std::uint8_t(bits >> 8), std::uint8_t(bits)};
    return true;
}

} // namespace content
