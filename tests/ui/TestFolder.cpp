/*
 * Keeps a test's files in a temporary directory that goes away with the object; a failed set-up or
 * write ends the process through qFatal, so a test does not go on with half its files.
 */
#include "tests/ui/TestFolder.h"

#include <QFile>
#include <fstream>
#include <iterator>

namespace kolvane {

TestFolder::TestFolder() {
    if (!dir_.isValid()) {
        qFatal("no temporary folder: %s", qPrintable(dir_.errorString()));
    }
}

std::filesystem::path TestFolder::path() const {
    return std::filesystem::path(QFile::encodeName(dir_.path()).toStdString());
}

void TestFolder::write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path target = file(name);
    std::filesystem::create_directories(target.parent_path());
    // Binary mode keeps CR LF and other bytes exactly as given.
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Output is buffered, so a write error may show only once it is flushed.
    if (!out.flush()) {
        qFatal("cannot write %s", target.c_str());
    }
}

std::string TestFolder::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TestFolder::exists(const std::string& name) const {
    return std::filesystem::exists(file(name));
}

std::string crlfLines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace kolvane
