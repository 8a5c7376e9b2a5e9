#include "tests/fault/RecordedRun.h"

#include "core/run/Messages.h"

namespace kolvane::test {

MessageAnswer MessageLog::showMessage(const MessageBox& box) {
    boxes.push_back(box);
    if (box.text == NoIndexQuestionText) {
        return MessageAnswer::Yes;
    }
    if (box.text == PreviewQuestionText) {
        return MessageAnswer::No;
    }
    return MessageAnswer::Ok;
}

Status MessageLog::startBrowser(const std::string& program, const std::string&) {
    return Status::failure(program, "no browser in these tests");
}

std::vector<std::string> RecordedRun::texts() const {
    std::vector<std::string> texts;
    for (const MessageBox& box : boxes) {
        texts.push_back(box.text);
    }
    return texts;
}

RecordedRun runGeneration(const std::filesystem::path& appFolder, const PageOptions& options,
                          FileSystem& fileSystem) {
    MessageLog log;
    RunSetup setup;
    setup.appFolder = appFolder;
    setup.fileSystem = &fileSystem;
    const ProgramSettings settings = readProgramSettings(appFolder / ProgramSettingsFileName);
    RecordedRun run;
    run.outcome = GenerationRun(log, setup).run(options, settings);
    run.boxes = log.boxes;
    return run;
}

}  // namespace kolvane::test
