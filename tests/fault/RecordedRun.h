// One generation run in the test's own process, on a file system the test may hand
// it, with every message box recorded. The index question is answered Yes and the
// preview question No, as the batch command answers them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/FileSystem.h"
#include "core/run/GenerationRun.h"
#include "core/run/OperatorInterface.h"

namespace kolvane::test {

class MessageLog final : public OperatorInterface {
public:
    MessageAnswer showMessage(const MessageBox& box) override;
    void hidePageConfiguration() override {}
    void showCreditsPanel() override {}
    void showProgramConfiguration() override {}
    Status startBrowser(const std::string& program, const std::string& argument) override;

    std::vector<MessageBox> boxes;
};

struct RecordedRun {
    RunOutcome outcome;
    std::vector<MessageBox> boxes;

    // The texts of the boxes shown, in order.
    std::vector<std::string> texts() const;
};

RecordedRun runGeneration(const std::filesystem::path& appFolder, const PageOptions& options,
                          FileSystem& fileSystem = FileSystem::system());

}  // namespace kolvane::test
