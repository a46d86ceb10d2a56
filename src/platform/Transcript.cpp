/*
 * Keeps one open stream in a file-wide pointer and sends every note to it. OpenTranscript sets the
 * pointer and CloseTranscript clears it; while it is null, notes return at once. Note and
 * NoteCaughtError both end in NoteUtf8, which stamps the text, flattens it to one line and writes
 * it in a single call.
 */
#include "platform/Transcript.h"

#include <exception>
#include <memory>

#include "platform/Platform.h"
#include "text/AnsiText.h"
#include "text/TextLines.h"

namespace platform {

namespace {

std::unique_ptr<IFileStream> transcript;

// The number with leading zeros up to width, then the separator.
void AppendPadded(std::string& out, int value, size_t width, char separator) {
    // 7 at width 2 gives 07; a number that is already wide enough, such as 2024 at width 4, stays
    // whole.
    const std::string digits = text::DecimalText(value);
    if (digits.size() < width) out.append(width - digits.size(), '0');
    out += digits;
    out += separator;
}

}  // namespace

void OpenTranscript(const std::string& path) {
    // If Open throws, nothing is assigned and an earlier transcript stays in use.
    transcript = Current().Files().Open(path, OpenMode::Create);
}

void CloseTranscript() { transcript.reset(); }

void NoteUtf8(const std::string& line) {
    if (!transcript || !HasCurrent()) return;
    try {
        const LocalTime t = Current().System().Now();
        std::string text;
        text.reserve(line.size() + 24);
        AppendPadded(text, t.year, 4, '-');
        AppendPadded(text, t.month, 2, '-');
        AppendPadded(text, t.day, 2, ' ');
        AppendPadded(text, t.hour, 2, ':');
        AppendPadded(text, t.minute, 2, ':');
        AppendPadded(text, t.second, 2, ' ');
        text += ' ';
        // One line per event: line breaks inside a text become visible marks.
        for (char c : line) {
            if (c == '\r') continue;
            if (c == '\n') text += " | ";
            else text += c;
        }
        text += "\r\n";
        transcript->Write(text.data(), text.size());
    } catch (...) {
        // With the stream dropped, later notes return at the first test.
        transcript.reset();
    }
}

void Note(const std::string& line) {
    NoteUtf8(line);
}

void NoteCaughtError(const char* where) {
    if (!transcript) return;
    std::string reason = "?";
    try {
        // Rethrows the exception being handled to learn its type; outside a catch block this would
        // end the program.
        throw;
    } catch (const std::exception& error) {
        reason = error.what();
    } catch (...) {
    }
    Note(std::string("Fehler abgefangen (") + where + "): " + reason);
}

}  // namespace platform
