// The newest of a run's new files, at most a given number of them, handed on by areas
// written on several threads at once. What it holds, in the order it gives them, is
// what sorting every new file would put first: newest first, those of one day in area
// order and then in list order. Its memory is bounded by the number, however many
// files are new.
#pragma once

#include <mutex>
#include <vector>

#include "core/site/AreaSiteParts.h"

namespace kolvane {

// Whether `a` comes before `b` among the new files.
bool newerFile(const NewFile& a, const NewFile& b);

class NewestFiles {
public:
    explicit NewestFiles(size_t capacity) : capacity_(capacity) {}

    // Takes the files of `batch`, which is left empty.
    void add(std::vector<NewFile>& batch);
    // An area written again hands its files on afresh. Files of other areas that its
    // earlier ones pushed out stay out: read again, a list gives the same ones.
    void dropArea(int areaNumber);
    // Once the areas are done: what is kept, newest first.
    std::vector<NewFile> newestFirst() const;

private:
    size_t capacity_;
    mutable std::mutex mutex_;
    std::vector<NewFile> kept_;  // a heap with the last of them on top
};

}  // namespace kolvane
