// The project's one exception type: a platform failure carrying the platform's message.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform {

// System error codes the installer looks at by number.
enum : uint32_t {
    ERR_FILE_NOT_FOUND = 2,
    ERR_PATH_NOT_FOUND = 3,
    ERR_ACCESS_DENIED = 5,
    ERR_INVALID_HANDLE = 6,
    ERR_INVALID_NAME = 123,
    ERR_ALREADY_EXISTS = 183,
};

class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const std::string& message, uint32_t code = 0)
        : std::runtime_error(message), code_(code) {}
    // The system's error code, 0 when the failure has none.
    uint32_t Code() const { return code_; }

private:
    uint32_t code_;
};

}  // namespace platform
