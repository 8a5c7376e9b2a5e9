#include "core/text/WesternPages.h"

#include <algorithm>
#include <string>

#include "core/text/AsciiCase.h"
#include "core/text/TextCodec.h"

namespace kolvane {
namespace {

// How much better than the list's own page another must read a line that the own page
// reads wrongly, and how well at least: one small accented letter inside a word.
constexpr long LineLead = 2;

size_t indexOf(ListEncoding westernPage) {
    for (size_t i = 0; i < WesternPages.size(); ++i) {
        if (WesternPages[i] == westernPage) {
            return i;
        }
    }
    return 0;
}

// The accented letters of the languages these pages were made for. Ð, Þ, ð, þ and ÿ
// are left out: in a list read in the wrong page they are more often box drawing, a
// bullet or a blank typed as byte 255 than Icelandic.
bool isWordLetter(char32_t c) {
    return c >= 0xC0 && c <= 0xFD && c != 0xD7 && c != 0xF7 && c != 0xD0 && c != 0xDE && c != 0xF0;
}

bool isSmall(char32_t c) {
    return c >= 0xDF;
}

bool isBoxDrawing(char32_t c) {
    return c >= 0x2500 && c <= 0x259F;
}

bool isControl(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0xFFFD;
}

// A run of bytes past ASCII and the ASCII bytes around it (a blank past the line's
// ends).
struct HighRun {
    unsigned char before;
    unsigned char after;
    unsigned char afterNext;
    size_t length;
    bool inMixedCaseWord;
};

// Whether the accented letter `c` of `run` stands where a word has one, in the word's
// letter case: "Café", "CAFÉ", "été", "Ärger", "à", not "GamesÄ", "ÄGames", "10øC", nor
// in a word of mixed case.
bool makesWord(char32_t c, const HighRun& run) {
    // No word has three accents in a row; box art has.
    if (run.length > 2 || run.inMixedCaseWord) {
        return false;
    }
    const bool small = isSmall(c);
    if (isAsciiLetter(run.before)) {
        return small ? !isAsciiUpper(run.after) : isAsciiUpper(run.before);
    }
    if (c == 0xDF || isAsciiDigit(run.before)) {  // no word starts with ß
        return false;
    }
    if (!isAsciiLetter(run.after)) {
        // A word of its own: "à", "é".
        return small && run.length == 1 && !isAsciiDigit(run.after);
    }
    return isAsciiLower(run.after) || (!small && !isAsciiLower(run.afterNext));
}

// How much a letter that makes a word counts for the page: byte 0xDF, ß in Latin-1 and
// CP850, is the upper half block of CP437, which art sets between letters, and tells
// nothing.
long wordLetterWeight(char32_t c, unsigned char byte) {
    return byte == 0xDF ? 0 : 1 + isSmall(c);
}

void readRun(std::string_view high, const HighRun& run, const HighHalf& page,
             WesternReading& reading) {
    for (size_t i = 0; i < high.size(); ++i) {
        const auto byte = static_cast<unsigned char>(high[i]);
        const char32_t c = page[byte - 0x80];
        const bool besideLetter = (i == 0 && isAsciiLetter(run.before)) ||
                                  (i + 1 == high.size() && isAsciiLetter(run.after));
        if (isControl(c)) {
            reading.score -= 3;
            reading.faulty = true;
        } else if (isWordLetter(c) && makesWord(c, run)) {
            reading.score += wordLetterWeight(c, byte);
        } else if (isWordLetter(c) && run.length > 2) {
            reading.faulty = true;  // box art read as accents
        } else if (isBoxDrawing(c)) {
            reading.score += besideLetter ? -1 : 1;
            reading.faulty = reading.faulty || besideLetter;
        } else if (c != 0xA0) {  // a no-break blank may stand anywhere
            reading.faulty = reading.faulty || besideLetter;
        }
    }
}

}  // namespace

bool isWesternPage(ListEncoding encoding) {
    return encoding == ListEncoding::Cp437 || encoding == ListEncoding::Cp850 ||
           encoding == ListEncoding::Latin1;
}

const HighHalf& highHalfOf(ListEncoding westernPage) {
    static const std::array<HighHalf, WesternPages.size()> halves = [] {
        std::string bytes(128, '\0');
        for (size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<char>(0x80 + i);
        }
        std::array<HighHalf, WesternPages.size()> made{};
        std::u32string decoded;
        for (size_t page = 0; page < WesternPages.size(); ++page) {
            ListLineDecoder decoder(WesternPages[page]);
            decoder.decode(bytes, decoded);
            for (size_t i = 0; i < made[page].size(); ++i) {
                made[page][i] = i < decoded.size() ? decoded[i] : char32_t{0xFFFD};
            }
        }
        return made;
    }();
    return halves[indexOf(westernPage)];
}

WesternReading readWestern(std::string_view bytes, const HighHalf& page) {
    WesternReading reading;
    auto byteAt = [&](size_t i) {
        return i < bytes.size() ? static_cast<unsigned char>(bytes[i])
                                : static_cast<unsigned char>(' ');
    };
    auto inWord = [&](size_t i) {
        return i < bytes.size() && (byteAt(i) >= 0x80 || isAsciiLetter(byteAt(i)));
    };
    size_t wordEnd = 0;
    for (size_t high = asciiPrefixLength(bytes); high < bytes.size();
         high = wordEnd + asciiPrefixLength(bytes.substr(wordEnd))) {
        // The word of letters and bytes past ASCII around it; a small letter before a
        // capital ("lastΣrSound", "PReSeNTaTioN") is the spelling of art, not of a
        // language.
        size_t wordStart = high;
        while (wordStart > wordEnd && inWord(wordStart - 1)) {
            --wordStart;
        }
        wordEnd = high;
        while (inWord(wordEnd)) {
            ++wordEnd;
        }
        bool mixedCase = false;
        for (size_t i = wordStart; i + 1 < wordEnd && !mixedCase; ++i) {
            mixedCase = isAsciiLower(byteAt(i)) && isAsciiUpper(byteAt(i + 1));
        }
        for (size_t runStart = high; runStart < wordEnd;) {
            if (byteAt(runStart) < 0x80) {
                ++runStart;
                continue;
            }
            size_t end = runStart;
            while (end < wordEnd && byteAt(end) >= 0x80) {
                ++end;
            }
            const HighRun run{runStart > 0 ? byteAt(runStart - 1) : static_cast<unsigned char>(' '),
                              byteAt(end), byteAt(end + 1), end - runStart, mixedCase};
            readRun(bytes.substr(runStart, end - runStart), run, page, reading);
            runStart = end;
        }
    }
    return reading;
}

ListEncoding westernPageOfLine(std::string_view bytes, ListEncoding own) {
    const size_t ownIndex = indexOf(own);
    const WesternReading ownReading = readWestern(bytes, highHalfOf(own));
    if (!ownReading.faulty) {
        return own;
    }
    size_t best = ownIndex;
    long bestScore = ownReading.score;
    for (size_t page = 0; page < WesternPages.size(); ++page) {
        if (page == ownIndex) {
            continue;
        }
        const WesternReading reading = readWestern(bytes, highHalfOf(WesternPages[page]));
        if (!reading.faulty && reading.score >= std::max(ownReading.score + LineLead, LineLead) &&
            reading.score > bestScore) {
            best = page;
            bestScore = reading.score;
        }
    }
    return WesternPages[best];
}

}  // namespace kolvane
