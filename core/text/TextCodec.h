// Character sets. Lists are decoded line by line as UTF-8 where a line is valid
// UTF-8 and as CP437 otherwise; the program's own files as UTF-8, else Windows-1252.
// Inside the program, operator texts are UTF-8 strings and list lines are UTF-32,
// so that columns count characters.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kolvane {

bool isValidUtf8(std::string_view bytes);
// The length of the valid UTF-8 sequence at `s`, of which `available` bytes (at least
// one) are there, and its code point in `codePoint`; 0 where no valid one starts.
size_t utf8SequenceLength(const unsigned char* s, size_t available, char32_t& codePoint);
bool isAscii(std::string_view bytes);
// How many bytes at the start are ASCII.
size_t asciiPrefixLength(std::string_view bytes);

// Replaces the contents of `out` with the decoded line.
void decodeListLine(std::string_view bytes, std::u32string& out);
void decodeCp437(std::string_view bytes, std::u32string& out);
// Bytes below 128 as ASCII, the others as `high` (the characters of bytes 128 to 255)
// says.
void decodeSingleByte(std::string_view bytes, const std::array<char32_t, 128>& high,
                      std::u32string& out);
// Valid UTF-8 as it is, every invalid byte as U+FFFD.
void decodeUtf8Replacing(std::string_view bytes, std::u32string& out);

// A line of pcfg.dat or gacfg.dat as UTF-8.
std::string decodeSettingsLine(std::string_view bytes);

// A-Z and U+00C0 to U+00DE (but U+00D7) to lower case; other characters stay.
void toLowerCase(std::u32string& text);

void appendUtf8(std::string& out, char32_t c);

// Decodes valid UTF-8 (invalid bytes are taken as Windows-1252) into `out`.
void decodeUtf8(std::string_view utf8, std::u32string& out);

}  // namespace kolvane
