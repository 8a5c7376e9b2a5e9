// The hidden names under which a file is written before it takes its target's name:
// ".<target>.<pid>.<random>" in the target's folder, so a rename stays on one file
// system and a web server does not list the file.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace kolvane {

std::filesystem::path temporaryName(const std::filesystem::path& target);

// Removes from `folder` the temporary files of the targets named `targetNames` that a
// process of this user left and that has ended: what a killed process left behind,
// whichever way the file came to its name. Called before this process writes into
// `folder`, so a file under this process's own number is a leftover too, of an ended
// process whose number the system gave again (in a container every run may start as
// the same one). Files of a running process or of another user, and anything that is
// not a regular file, stay.
void removeLeftoverTemporaries(const std::filesystem::path& folder,
                               const std::set<std::string>& targetNames);

}  // namespace kolvane
