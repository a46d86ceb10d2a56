// setup-check's findings: a message's pattern and arguments, kept apart and worded only as the
// report is written.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace check::detail {

// A message: its code (the kind of fault, for tools) and its pattern in German and in English.
struct Message {
    const char* code;
    const char* de;
    const char* en;
};

// "{1}" ... "{9}" in pattern stand for args; the text goes to put piece by piece.
template <class Put>
void Fill(std::string_view pattern, const std::vector<std::string_view>& args, Put&& put) {
    size_t plain = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
            pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            put(pattern.substr(plain, i - plain));
            const size_t k = static_cast<size_t>(pattern[i + 1] - '1');
            if (k < args.size()) put(args[k]);
            i += 2;
            plain = i + 1;
        }
    }
    put(pattern.substr(plain));
}

inline std::string Fill(std::string_view pattern, const std::vector<std::string_view>& args) {
    std::string out;
    Fill(pattern, args, [&out](std::string_view piece) { out += piece; });
    return out;
}

// Holds texts one after another in blocks that never move, so that each can be pointed at: the
// findings' arguments, without an allocation of their own each.
class TextBlocks {
public:
    // The parts, each ended by a NUL (which no line of a script holds).
    std::string_view Add(std::initializer_list<std::string> parts) {
        size_t size = 0;
        for (const std::string& part : parts) size += part.size() + 1;
        if (size > free_) {
            const size_t block = std::max(size, BlockSize);
            blocks_.emplace_back(new char[block]);
            next_ = blocks_.back().get();
            free_ = block;
        }
        char* const start = next_;
        for (const std::string& part : parts) {
            std::copy(part.begin(), part.end(), next_);
            next_ += part.size();
            *next_++ = '\0';
        }
        free_ -= size;
        return {start, size};
    }

private:
    static constexpr size_t BlockSize = 1 << 20;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    size_t free_ = 0;
};

// A finding keeps its message as the pattern in the language chosen and the arguments, and is
// worded only when written: a script may have a finding on every line.
struct Finding {
    const char* code;
    const char* pattern;
    const char* args;  // in the checker's TextBlocks, each ended by a NUL
    uint32_t argsSize;
    int line;  // 1-based; 0 for the script as a whole
    bool error;

    template <class Put>
    void Write(Put&& put) const {
        std::vector<std::string_view> list;
        for (const char *at = args, *end = args + argsSize; at < end;) {
            list.emplace_back(at);
            at += list.back().size() + 1;
        }
        Fill(pattern, list, put);
    }
};

}  // namespace check::detail
