/*
 * Builds the table that ties each key to two functions: one parses a value into an optional field
 * of a section, the other lays that field over the reading in effect. An empty optional means that
 * the section does not give the option, and both the check for a repeated key and the fallback to
 * the earlier reading rest on that.
 */
#include "core/settings/ReadingOptions.h"

#include "core/settings/ListsFile.h"
#include "core/settings/ListsFileLine.h"
#include "core/text/AsciiCase.h"
#include "core/text/TextCodec.h"

namespace kolvane {

namespace {

std::string givenTwice(std::string_view key) {
    return std::string(key) + " is given twice in this section";
}

std::string wordList(std::span<const std::string_view> words) {
    std::string list;
    for (std::string_view word : words) {
        list += list.empty() ? "" : ", ";
        list += word;
    }
    return list;
}

// The fields, words and key are template arguments because the lambdas may capture nothing: only
// then do they convert to the plain function pointers of ReadingOption.
template <auto Field, auto ReadingField, const auto& Words, const std::string_view& Key>
ReadingOption choice(std::string_view caption) {
    auto take = [](ReadingOverrides& section, std::string_view spelt, std::string_view value) {
        auto& field = section.*Field;
        // The field was set by an earlier line of the section; that first value stays.
        if (field) {
            return std::optional<std::string>(givenTwice(spelt));
        }
        using Enum = typename std::remove_reference_t<decltype(field)>::value_type;
        // An unknown word leaves the field empty, so a later line with the same key is still taken
        // and not reported as given twice.
        field = valueNamed<Enum>(readingWord(value), Words);
        if (!field) {
            return std::optional<std::string>(std::string("\"")
                                                  .append(value)
                                                  .append("\" is no value of ")
                                                  .append(spelt)
                                                  .append(" (")
                                                  .append(wordList(Words))
                                                  .append(")"));
        }
        return std::optional<std::string>();
    };
    auto apply = [](const ReadingOverrides& section, ListReading& reading) {
        // Without a value in this section the reading keeps what it had, so sections applied in
        // turn override it field by field.
        reading.*ReadingField = (section.*Field).value_or(reading.*ReadingField);
    };
    return {Key, Words, caption, take, apply};
}

ReadingOption folder(std::string_view caption) {
    auto take = [](ReadingOverrides& section, std::string_view spelt, std::string_view value) {
        if (section.filesFolder) {
            return std::optional<std::string>(givenTwice(spelt));
        }
        // Any text is taken, and even an empty value sets the optional, so a second line with this
        // key is refused.
        section.filesFolder = decodeSettingsLine(value);
        return std::optional<std::string>();
    };
    auto apply = [](const ReadingOverrides& section, ListReading& reading) {
        reading.filesFolder = section.filesFolder.value_or(reading.filesFolder);
    };
    // The empty word list makes isChoice() false for this row.
    return {FilesKey, {}, caption, take, apply};
}

}  // namespace

const std::array<ReadingOption, 10>& readingOptions() {
    using O = ReadingOverrides;
    using R = ListReading;
    // Built on the first call and kept until the program ends, so the pointers from
    // readingOption() stay valid. The size must change with the rows, here and in the header: a
    // missing row would leave an element with null functions. The letters after "&" differ in all
    // the rows, and a new caption needs a free one.
    static const std::array<ReadingOption, 10> options{
        choice<&O::read, &R::read, ReadModeNames, ReadKey>("&Read:"),
        choice<&O::encoding, &R::encoding, ListEncodingNames, EncodingKey>("&Encoding:"),
        choice<&O::letterCase, &R::letterCase, LetterCaseNames, CaseKey>("&Case:"),
        choice<&O::links, &R::links, LinkTargetNames, LinksKey>("&Links:"),
        folder("&Files folder:"),
        choice<&O::details, &R::details, DetailSourceNames, DetailsKey>("&Details:"),
        choice<&O::missing, &R::missing, MissingFileNames, MissingKey>("&Missing files:"),
        choice<&O::descriptions, &R::descriptions, DescriptionSourceNames, DescriptionsKey>(
            "Descri&ptions:"),
        choice<&O::unlisted, &R::unlisted, UnlistedFilesNames, UnlistedKey>("&Unlisted files:"),
        choice<&O::colours, &R::colours, CodeColoursNames, ColoursKey>("&Text colours:"),
    };
    return options;
}

const ReadingOption* readingOption(std::string_view key) {
    for (const ReadingOption& option : readingOptions()) {
        if (sameListsKey(key, option.key)) {
            return &option;
        }
    }
    return nullptr;
}

std::string readingWord(std::string_view value) {
    return lowerAsciiCopy(value);
}

}  // namespace kolvane
