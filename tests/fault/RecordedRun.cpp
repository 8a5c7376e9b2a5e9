#include "tests/fault/RecordedRun.h"

namespace kolvane::test {

MessageAnswer MessageLog::showMessage(const MessageBox& box) {
    boxes.push_back(box);
    switch (box.id) {
        case MessageId::NoIndexQuestion:
            return MessageAnswer::Yes;
        case MessageId::PreviewQuestion:
            return MessageAnswer::No;
        default:
            return MessageAnswer::Ok;
    }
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
