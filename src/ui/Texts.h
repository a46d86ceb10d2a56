// The captions and titles of the message dialog, written once.
#pragma once

namespace ui::texts {
inline constexpr const char* TitleWarning = "Warnung";
inline constexpr const char* TitleError = "Fehler";
inline constexpr const char* TitleInformation = "Information";
inline constexpr const char* TitleConfirmation = "Bestätigen";
inline constexpr const char* ButtonYes = "&Ja";
inline constexpr const char* ButtonNo = "&Nein";
inline constexpr const char* ButtonOK = "OK";
inline constexpr const char* ButtonCancel = "Abbrechen";
inline constexpr const char* ButtonAll = "&Alles";
// What a screen reader says of the box's icon.
inline constexpr const char* IconWarning = "Warnsymbol";
inline constexpr const char* IconError = "Fehlersymbol";
inline constexpr const char* IconInformation = "Informationssymbol";
inline constexpr const char* IconQuestion = "Fragesymbol";
// The error box's text for a failure that carries no message of its own.
inline constexpr const char* UnknownError = "Unbekannter Fehler.";
// The transcript's words for a box and who answered it.
inline constexpr const char* NoteBox = "Meldung ";
inline constexpr const char* NoteByRule = "Regel des unbeaufsichtigten Laufs";
inline constexpr const char* NoteByDefault = "Standardschaltfläche";
inline constexpr const char* NoteByUser = "Benutzer";
}  // namespace ui::texts
