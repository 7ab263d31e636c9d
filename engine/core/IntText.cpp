/*
 * Turns text into an int in three steps: skip blanks, check that a digit follows the optional
 * sign, then let from_chars convert. The digit check comes first so that text without a number is
 * logged and the later error test has only overflow to handle.
 */
#include "engine/core/IntText.h"

#include <charconv>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The range from tab to carriage return also covers newline, vertical tab and form feed.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The text as a log line quotes it: cut after its first 40 bytes.
std::string quoted(std::string_view text) {
    constexpr std::size_t kShown = 40;
    return text.size() <= kShown ? std::string(text) : std::string(text.substr(0, kShown)) + "...";
}

} // namespace

int readInt(std::string_view text, const char* what) {
    std::size_t start = 0;
    while (start < text.size() && isSpace(text[start]))
        ++start;
    std::string_view rest = text.substr(start);
    if (rest.empty()) return 0;
    bool negative = rest.front() == '-';
    // from_chars takes a minus sign but no plus sign.
    std::string_view number = rest.front() == '+' ? rest.substr(1) : rest;
    // After a plus sign no minus is accepted: "+-5" leaves "-5" with the digit expected at 0, so
    // it reads as 0.
    std::size_t digitsAt = negative ? 1 : 0;
    if (number.size() <= digitsAt || !isDigit(number[digitsAt])) {
        log("%s \"%s\" is not a number: read as 0", what, quoted(text).c_str());
        return 0;
    }
    int value = 0;
    // Trailing text is no error, so "12px" gives 12. On overflow from_chars leaves value
    // untouched, hence the explicit clamp.
    if (std::from_chars(number.data(), number.data() + number.size(), value).ec ==
        std::errc::result_out_of_range) {
        value = negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        log("%s \"%s\" is out of range: read as %d", what, quoted(text).c_str(), value);
    }
    return value;
}

} // namespace engine
