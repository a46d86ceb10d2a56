// The run's transcript: one UTF-8 line per event, each with its local time, written through at
// once so that a run that is killed still leaves what it did. Without an open transcript,
// notes cost nothing and go nowhere.
#pragma once

#include <string>

namespace platform {

// Creates (or empties) the file. Throws PlatformError when it cannot be created.
void OpenTranscript(const std::string& path);
void CloseTranscript();
// One event. A transcript that can no longer be written is closed quietly: the run itself must
// not fail because of its log. The transcript was UTF-8 before the program's own text was, and
// stays so byte for byte: no mark, whatever the text holds.
void Note(const std::string& line);
void NoteUtf8(const std::string& line);  // the same

// Inside a catch block: notes the error being handled, with its reason, as swallowed at `where`.
void NoteCaughtError(const char* where);

}  // namespace platform
