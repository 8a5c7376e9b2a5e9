/*
 * Reads the descriptions of a batch of files on several threads, then answers lookups from memory.
 * Results are keyed by the address of each AreaFile, so a lookup must pass the same object that
 * readAhead was given, not a copy.
 */
#include "core/lists/ArchiveTexts.h"

#include <atomic>
#include <thread>

#include "core/lists/ArchiveText.h"

namespace kolvane {

void ArchiveTexts::readAhead(const AreaFiles& files, const std::vector<const AreaFile*>& wanted,
                             size_t threads, ListEncoding encoding, LetterCase letterCase,
                             const Reader& reader) {
    // Full size from the start, so each worker writes only its own slots and needs no lock.
    std::vector<Read> read(wanted.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        // The atomic increment gives each index to just one worker. A given `reader` may therefore
        // be called from several threads at once.
        for (size_t i = next++; i < wanted.size(); i = next++) {
            const std::filesystem::path file = files.pathOf(*wanted[i]);
            read[i].description =
                reader ? reader(*wanted[i], file, i) : readArchiveDescription(file);
            read[i].lines = archiveTextLines(read[i].description.text, encoding, letterCase);
        }
    };
    {
        std::vector<std::jthread> helpers;
        // The calling thread works too, so three files need at most two helpers, and zero threads
        // still reads everything. The helpers join at the end of this block, before their results
        // are moved.
        for (size_t i = 0; i < threads && i + 1 < wanted.size(); ++i) {
            helpers.emplace_back(work);
        }
        work();
    }
    encoding_ = encoding;
    letterCase_ = letterCase;
    read_.reserve(wanted.size());
    for (size_t i = 0; i < wanted.size(); ++i) {
        read_.emplace(wanted[i], std::move(read[i]));
    }
}

const ArchiveDescription* ArchiveTexts::find(const AreaFile& file) const {
    const auto found = read_.find(&file);
    return found != read_.end() ? &found->second.description : nullptr;
}

const std::vector<std::u32string>* ArchiveTexts::linesOf(const AreaFile& file,
                                                         ListEncoding encoding,
                                                         LetterCase letterCase) const {
    // The lines were decoded for one encoding and letter case. Auto and Cp437 count as different
    // here, though they decode alike.
    if (encoding != encoding_ || letterCase != letterCase_) {
        return nullptr;
    }
    const auto found = read_.find(&file);
    return found != read_.end() ? &found->second.lines : nullptr;
}

}  // namespace kolvane
