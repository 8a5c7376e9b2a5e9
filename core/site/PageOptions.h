// The look of the pages of one run, as the operator chose it just before the run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kolvane {

enum class BackgroundKind { Color, Picture };

enum class PageColor { Black, Blue, Green, Cyan, Red, Magenta, Yellow, White, Gray };

// The colour word written into the pages ("SILVER" for Gray).
std::string_view colorWord(PageColor color);
// The colour by its caption, in any case ("gray", "Blue").
std::optional<PageColor> pageColorFromName(std::string_view name);

struct PageOptions {
    BackgroundKind backgroundKind = BackgroundKind::Color;
    PageColor backgroundColor = PageColor::Gray;
    std::string backgroundPicture;
    bool logoOn = false;
    std::string logoPath;
    bool emailLink = true;
    bool createIndex = true;
    bool separateArchives = true;

    bool operator==(const PageOptions&) const = default;
};

}  // namespace kolvane
