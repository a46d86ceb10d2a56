#include "platform/Transcript.h"

#include <exception>
#include <memory>

#include "platform/Platform.h"
#include "text/AnsiText.h"
#include "text/TextLines.h"

namespace platform {

namespace {

std::unique_ptr<IFileStream> transcript;

std::string Padded(int value, size_t width) {
    std::string text = text::DecimalText(value);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

}  // namespace

void OpenTranscript(const std::string& path) {
    transcript = Current().Files().Open(path, OpenMode::Create);
}

void CloseTranscript() { transcript.reset(); }

void NoteUtf8(const std::string& line) {
    if (!transcript || !HasCurrent()) return;
    try {
        const LocalTime t = Current().System().Now();
        // One line per event: line breaks inside a text become visible marks.
        std::string flat;
        for (char c : line) {
            if (c == '\r') continue;
            if (c == '\n') flat += " | ";
            else flat += c;
        }
        const std::string text = Padded(t.year, 4) + "-" + Padded(t.month, 2) + "-" +
                                 Padded(t.day, 2) + " " + Padded(t.hour, 2) + ":" +
                                 Padded(t.minute, 2) + ":" + Padded(t.second, 2) + "  " + flat +
                                 "\r\n";
        transcript->Write(text.data(), text.size());
    } catch (...) {
        transcript.reset();
    }
}

void Note(const std::string& line) {
    if (transcript) NoteUtf8(AnsiToUtf8(line));
}

void NoteCaughtError(const char* where) {
    if (!transcript) return;
    std::string reason = "?";
    try {
        throw;
    } catch (const std::exception& error) {
        reason = error.what();
    } catch (...) {
    }
    Note(std::string("Fehler abgefangen (") + where + "): " + reason);
}

}  // namespace platform
