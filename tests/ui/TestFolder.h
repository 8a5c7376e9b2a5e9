// A temporary app folder for one test, with the settings and list files it needs.
#pragma once

#include <QTemporaryDir>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace kolvane {

class TestFolder {
public:
    TestFolder();

    std::filesystem::path path() const;
    std::filesystem::path file(const std::string& name) const { return path() / name; }

    // Creates the folders on the way.
    void write(const std::string& name, const std::string& bytes) const;
    // Empty when the file is missing.
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    QTemporaryDir dir_;
};

// Every line followed by CR LF, as the program's files hold them.
std::string crlfLines(std::initializer_list<std::string> lines);

}  // namespace kolvane
