// The project's exceptions: a failure with its message, and a platform failure with its code.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace platform {

// System error codes the installer looks at by number.
enum : uint32_t {
    ERR_FILE_NOT_FOUND = 2,
    ERR_PATH_NOT_FOUND = 3,
    ERR_ACCESS_DENIED = 5,
    ERR_INVALID_HANDLE = 6,
    ERR_SHARING_VIOLATION = 32,
    ERR_INVALID_NAME = 123,
    ERR_FILE_EXISTS = 80,
    ERR_DIR_NOT_EMPTY = 145,
    ERR_ALREADY_EXISTS = 183,
    // The way to a path below a guarded folder passes a link, or leads elsewhere than its path
    // says (the system's "stopped on a symbolic link").
    ERR_STOPPED_ON_SYMLINK = 681,
};

// Our exceptions derive from this rather than std::runtime_error: that one keeps its message in
// a copy-on-write string of its own, and with it a second string implementation (some 25 KiB)
// would come into every program.
class Error : public std::exception {
public:
    explicit Error(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

class PlatformError : public Error {
public:
    explicit PlatformError(const std::string& message, uint32_t code = 0)
        : Error(message), code_(code) {}
    // The system's error code, 0 when the failure has none.
    uint32_t Code() const { return code_; }

private:
    uint32_t code_;
};

}  // namespace platform
