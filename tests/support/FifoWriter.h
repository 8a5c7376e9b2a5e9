// A writer that hands a FIFO its text, for one run: it holds the FIFO open until the
// run has read everything, so that the run sees the text and then its end.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace kolvane::test {

class FifoWriter {
public:
    FifoWriter(const std::filesystem::path& fifo, const std::string& text) {
        fd_ = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
        EXPECT_GE(fd_, 0) << fifo;
        EXPECT_LT(text.size(), 60000u);  // fits into the pipe without a reader
        EXPECT_EQ(::write(fd_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        waiter_ = std::thread([this] {
            int left = 1;
            while (left > 0 && !stop_) {
                ::ioctl(fd_, FIONREAD, &left);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ::close(fd_);
        });
    }
    ~FifoWriter() {
        stop_ = true;
        waiter_.join();
    }

private:
    int fd_ = -1;
    std::atomic<bool> stop_ = false;
    std::thread waiter_;
};

}  // namespace kolvane::test
