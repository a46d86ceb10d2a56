// The install layer's German texts: its errors and its transcript's words. UTF-8.
#pragma once

namespace install::texts {

// ForceDirectories throws this for an empty path. The texts ending in a space or colon are
// openings that callers join with paths and numbers: a failed folder gives "Ordner nicht angelegt:
// C:\X, Systemfehler 5", so the spacing at both ends matters.
inline constexpr const char* DirCannotBeCreated = "Das Verzeichnis kann nicht erstellt werden";
inline constexpr const char* UnderLinkReason = "Der Ordner liegt hinter einer Verknüpfung (Link): ";
inline constexpr const char* NoteFile = "Datei ";
inline constexpr const char* NoteFolderMade = "Ordner angelegt: ";
inline constexpr const char* NoteFolderFailed = "Ordner nicht angelegt: ";
inline constexpr const char* NoteLink = "Verknüpfung ";
inline constexpr const char* NoteRegistry = "Registry ";
inline constexpr const char* NoteSystemError = ", Systemfehler ";
inline constexpr const char* NoteWithdrawn = "Für den Neustart vorgemerkt, zurückgenommen: ";

}  // namespace install::texts
