// The window that shows how far a run's area pages are: areas done of all. While it
// shows, the program's windows take no input, as during the run's message boxes, but
// go on drawing themselves.
#pragma once

#include <memory>

class QProgressDialog;

namespace kolvane {

class RunProgress {
public:
    RunProgress();
    ~RunProgress();

    // `finished` of `all` areas; the window goes once all are.
    void show(int finished, int all);

private:
    std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace kolvane
