#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Canvas.h"

namespace content {

// One statement of a source file: its words and where it stands.
struct SourceLine {
    int number;
    std::vector<std::string> words;
};

// A source file read whole: one statement a line, words split at blanks,
// "#" to the end of the line a comment, blank lines left out.
class Source {
  public:
    // False (reported) when the file cannot be read.
    bool read(const std::filesystem::path& path);

    const std::filesystem::path& path() const { return path_; }
    const std::vector<SourceLine>& lines() const { return lines_; }

    // Prints "content: FILE:LINE: message" on standard error; returns false
    // so a reader can `return source.fail(...)`.
    bool fail(const SourceLine& line, const std::string& message) const;
    bool fail(const std::string& message) const;

    // Word `index` of `line` as a number / integer / colour (RRGGBB or
    // RRGGBBAA); false (reported) when it is missing or malformed.
    bool number(const SourceLine& line, std::size_t index, double& value) const;
    bool integer(const SourceLine& line, std::size_t index, int& value) const;
    bool colour(const SourceLine& line, std::size_t index, Rgba& value) const;
    // Exactly `count` words after the statement's name; reported otherwise.
    bool expectWords(const SourceLine& line, std::size_t count) const;

  private:
    std::filesystem::path path_;
    std::vector<SourceLine> lines_;
};

} // namespace content
