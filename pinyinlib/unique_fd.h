#pragma once
#include <unistd.h>

namespace kestrum {

// Owns a file descriptor and closes it on every path out of a query.
class unique_fd {
  public:
    explicit unique_fd(int fd = -1) : fd_(fd) {}
    ~unique_fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    unique_fd(const unique_fd&) = delete;
    unique_fd& operator=(const unique_fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace kestrum
