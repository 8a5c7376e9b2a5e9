// The files a run keeps in the app folder for the next run (the record, each files
// folder's descriptions): a head that names the kind of file, the program's version and
// the app folder, the body, and a last line with the digest of everything before it. A
// file that is missing, too large, cut short, changed or of another kind, version or
// app folder has no body: the next run then reads what it would have taken from it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kolvane {

// The head of a kept file of `kind` (with its format number) for `appFolder`.
std::string sealedHead(std::string_view kind, const std::filesystem::path& appFolder);
// Ends `text`, its head and body, with the seal.
void addSeal(std::string& text);
// The body of `file`, read into `text`, when the file begins with `head`, is sealed whole
// and holds at most `mostBytes`.
std::optional<std::string_view> sealedBody(const std::filesystem::path& file, std::string_view head,
                                           std::uintmax_t mostBytes, std::string& text);

// Bytes in lower-case hexadecimal, as the kept files spell paths and versions.
std::string hexText(std::string_view bytes);
// The same at the end of `text`.
void appendHexText(std::string& text, std::string_view bytes);

}  // namespace kolvane
