#include "tests/fault/RecordedRun.h"

namespace kolvane::test {

RecordedRun runGeneration(const std::filesystem::path& appFolder, const PageOptions& options,
                          FileSystem& fileSystem) {
    OperatorScript script;
    script.standing = {{MessageId::NoIndexQuestion, MessageAnswer::Yes},
                       {MessageId::PreviewQuestion, MessageAnswer::No}};
    script.okBoxesTakeAnAnswer = false;
    ScriptedOperator log(std::move(script));
    RunSetup setup;
    setup.appFolder = appFolder;
    setup.fileSystem = &fileSystem;
    const ProgramSettings settings = readProgramSettings(appFolder / ProgramSettingsFileName);
    RecordedRun run;
    run.outcome = GenerationRun(log, setup).run(options, settings);
    run.record = log.record;
    return run;
}

}  // namespace kolvane::test
