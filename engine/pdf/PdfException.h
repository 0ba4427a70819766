#pragma once

#include <exception>
#include <string>

namespace quillon {

// The one exception type of the PDF code. It carries a fixed English message; the job driver turns
// every one of them into the job's failure text.
class CPdfException : public std::exception {
  public:
    explicit CPdfException(std::string message) : message_(std::move(message)) {}
    ~CPdfException() override = default;

    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& message() const noexcept { return message_; }

  private:
    std::string message_;
};

}  // namespace quillon
