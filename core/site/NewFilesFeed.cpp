/*
 * Builds an Atom feed of the newest files as text and writes it in one pass. feedLinks() turns the
 * site's settings into a base for links and a start for ids, once per feed; feedHead() and
 * feedEntry() build on these two strings and escape the names and texts they put in. The files
 * must arrive newest first and the areas sorted by number, since nothing is sorted here.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/base/BufferedOutput.h"
#include "core/base/ProgramVersion.h"
#include "core/site/NewFilesFeed.h"
#include "core/site/SiteFileNames.h"
#include "core/site/WebText.h"
#include "core/writing/PageFile.h"
#include "core/writing/WebRules.h"

namespace kolvane {

namespace {

bool isWebAddress(std::string_view url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

// The site's address with a final "/", or empty when it names no web site; then the
// feed's links are relative to the feed itself.
std::string linkBase(std::string_view siteUrl) {
    if (!isWebAddress(siteUrl) || siteUrl.find_first_of(" \t\"<>") != std::string_view::npos) {
        return {};
    }
    std::string base(siteUrl);
    // The address has passed isWebAddress(), so it is not empty and has a last character.
    if (base.back() != '/') {
        base += '/';
    }
    return base;
}

bool looksLikeEmail(std::string_view email) {
    const size_t at = email.find('@');
    return at != std::string_view::npos && at > 0 && at + 1 < email.size() &&
           email.find_first_of(" \t<>\",") == std::string_view::npos;
}

// Who mints the feed's tag: ids (RFC 4151): the site's host, else the webmaster's
// address, else a name that is no one's. The ids stay the same from run to run as long
// as these settings do.
std::string tagAuthority(const SiteFacts& facts) {
    const std::string base = linkBase(facts.siteUrl);
    if (!base.empty()) {
        const size_t start = base.find("://") + 3;
        // The host ends at a port or at the first slash, and linkBase() makes sure there is a
        // slash: "bbs.example:8080/files/" leaves "bbs.example".
        std::string host = base.substr(start, base.find_first_of("/:", start) - start);
        if (!host.empty()) {
            return host;
        }
    }
    if (looksLikeEmail(facts.webmasterEmail)) {
        return facts.webmasterEmail;
    }
    return "kolvane.invalid";
}

std::string absoluteLink(const std::string& base, std::string_view link) {
    if (base.empty()) {
        return std::string(link);
    }
    // A link from the root replaces the path of the base. With a base that ends in
    // "bbs.example/files/", "/a.zip" leads to "bbs.example/a.zip", but "a.zip" to
    // "bbs.example/files/a.zip".
    if (link.starts_with('/')) {
        const size_t host = base.find("://") + 3;
        return base.substr(0, base.find('/', host)) + std::string(link);
    }
    return base + std::string(link);
}

// A file's date has no time of day, but Atom wants a full timestamp, so midnight UTC stands for
// the day.
std::string dayStart(CalendarDate date) {
    return isoDate(date) + "T00:00:00Z";
}

// Only `text` is escaped; `name` goes out as it is and must be a valid element name.
void element(std::string& out, std::string_view name, std::string_view text) {
    out += "  <";
    out += name;
    out += '>';
    appendXmlText(out, text);
    out += "</";
    out += name;
    out += ">\n";
}

void link(std::string& out, std::string_view relation, std::string_view type,
          std::string_view href) {
    out += "  <link rel=\"";
    out += relation;
    out += "\" type=\"";
    out += type;
    out += "\" href=\"";
    appendXmlText(out, href);
    out += "\"/>\n";
}

// The feed's own elements, up to its first entry.
std::string feedHead(const SiteFacts& facts, const std::string& base, const std::string& tag,
                     std::span<const NewFile> entries) {
    // A feed changes when its newest entry does, not with every run.
    std::optional<CalendarDate> newest;
    if (!entries.empty()) {
        // The first entry is the newest because the caller hands them over in that order. A feed
        // without entries takes today's date instead.
        newest = entries.front().date;
    }
    std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<feed xmlns=\"http://www.w3.org/2005/Atom\">\n";
    // An Atom id has to be absolute even where the links are relative, so without a base the feed
    // gets a tag: id.
    element(text, "id", base.empty() ? tag + NewFilesFeedFileName : base + NewFilesFeedFileName);
    element(text, "title", facts.siteName + ": new files");
    element(text, "updated", dayStart(newest.value_or(facts.today)));
    text += "  <author>\n  ";
    element(text, "name", facts.siteName.empty() ? std::string("Sysop") : facts.siteName);
    if (looksLikeEmail(facts.webmasterEmail)) {
        text += "  ";
        element(text, "email", facts.webmasterEmail);
    }
    text += "  </author>\n";
    link(text, "alternate", "text/html", absoluteLink(base, NewFilesPageFileName));
    link(text, "self", "application/atom+xml", absoluteLink(base, NewFilesFeedFileName));
    text += "  <generator version=\"";
    appendXmlText(text, ProgramVersion);
    text += "\">Kolvane /Pro</generator>\n";
    return text;
}

const AreaSiteParts& areaOf(const std::vector<const AreaSiteParts*>& areas, int number) {
    // A binary search without a check of its result: `areas` must be sorted by number and contain
    // `number`. One star is for the iterator, the other for the pointer it leads to.
    return **std::ranges::lower_bound(areas, number, {}, &AreaSiteParts::areaNumber);
}

}  // namespace

FeedLinks feedLinks(const SiteFacts& facts) {
    return {linkBase(facts.siteUrl), "tag:" + tagAuthority(facts) + ",2000:"};
}

std::string feedEntry(const FeedLinks& links, const AreaSiteParts& area, const NewFile& file) {
    std::string text = "<entry>\n";
    // The date is part of the id, so a file listed again under another date is a new entry to feed
    // readers, while an unchanged one keeps its id from run to run.
    element(text, "id", links.tag + file.link + "@" + isoDate(file.date));
    element(text, "title", file.name + " (" + area.name + ")");
    element(text, "updated", dayStart(file.date));
    link(text, "alternate", "application/octet-stream", absoluteLink(links.base, file.link));
    link(text, "related", "text/html",
         absoluteLink(links.base, area.pageLink + entryFragment(file.number)));
    text += "  <category term=\"";
    appendXmlText(text, area.name);
    text += "\"/>\n";
    std::string summary = file.description;
    if (file.size) {
        // The size follows the description on a line of its own; a file without a known size gets
        // no such line.
        summary.append("\n").append(bytesText(*file.size));
    }
    element(text, "summary", summary);
    text += "</entry>\n";
    return text;
}

Status writeNewFilesFeed(const std::filesystem::path& file, const SiteFacts& facts,
                         const std::vector<const AreaSiteParts*>& areas,
                         const std::vector<NewFile>& newest, FileSystem& fileSystem) {
    std::unique_ptr<WritableFile> out;
    if (Status created = createPage(fileSystem, file, out); !created.isOk()) {
        return created;
    }
    const FeedLinks links = feedLinks(facts);
    // A view of the first files, at most as many as the limit, without a copy: `newest` must stay
    // unchanged while it is in use.
    const std::span<const NewFile> entries(newest.data(),
                                           std::min(newest.size(), NewFilesFeedLimit));

    BufferedOutput feed(*out);
    feed << feedHead(facts, links.base, links.tag, entries);
    for (const NewFile& newFile : entries) {
        feed << feedEntry(links, areaOf(areas, newFile.areaNumber), newFile);
    }
    feed << "</feed>\n";
    // flush() runs before finishPage() is entered, so the buffered rest has been handed to the
    // file and its status is known by then.
    return finishPage(file, feed.flush(), *out);
}

}  // namespace kolvane
