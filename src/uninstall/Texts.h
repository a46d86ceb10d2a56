// The uninstaller's German texts, written once, in UTF-8.
#pragma once

namespace uninstall::texts {

// ------------------------------------------------------------------ the program
inline constexpr const char* AppTitle = "Deinstallation";
// Shown for a command line without a path or with an unknown switch; a "/SILENT" read before the
// bad switch suppresses it.
inline constexpr const char* Usage =
    "Aufruf: QUIBUninstall.exe [/SILENT] Pfad des Deinstallationsprotokolls";
// The product name goes between this and ConfirmEnd, so the blanks at the seams belong to the
// texts. The name can't be empty here: BuildPlan refuses such a log first.
inline constexpr const char* ConfirmStart = "Möchten Sie das Programm ";
inline constexpr const char* ConfirmEnd = " und alle seine Bestandteile jetzt entfernen?";
inline constexpr const char* Removing = "Entferne:";
inline constexpr const char* DoneStart = "Das Programm ";
inline constexpr const char* DoneEnd = " wurde entfernt.";
// This and the four list headings after it are appended straight to the closing message: the
// leading breaks leave an empty line, and the last one puts the first path on its own line. Run
// separates further paths with "\r\n" itself.
inline constexpr const char* AtRestart =
    "\r\n\r\nFolgende Dateien werden noch benutzt. Sie werden beim nächsten Neustart des "
    "Computers entfernt:\r\n";
// Files listed here alone leave the box an information and the exit code 0; an entry under one of
// the other headings makes it a warning and code 1.
inline constexpr const char* SharedKept =
    "\r\n\r\nFolgende Dateien liegen in gemeinsam genutzten Windows-Ordnern und wurden nicht "
    "entfernt:\r\n";
inline constexpr const char* UnderLinkLeft =
    "\r\n\r\nFolgende Einträge liegen hinter einer Verknüpfung (Link) auf einen "
    "anderen Ort und wurden nicht entfernt:\r\n";
inline constexpr const char* NotVouchedLeft =
    "\r\n\r\nFolgende Einträge liegen außerhalb des Zielordners und sind nicht durch "
    "die Installation bestätigt. Sie wurden nicht entfernt:\r\n";
// Also heads the list after a removal that broke off, when every action the progress window would
// name counts as failed.
inline constexpr const char* SomeLeft =
    "\r\n\r\nFolgende Einträge konnten nicht entfernt werden, weil sie geschützt "
    "sind:\r\n";

// ------------------------------------------------------------------ the log as a whole
inline constexpr const char* LogStart = "Das Deinstallationsprotokoll \"";
// The opening quote stands at the end of LogStart, so each text that follows the path has to begin
// with the closing one.
inline constexpr const char* LogMissing = "\" wurde nicht gefunden.";
inline constexpr const char* LogUnreadable = "\" konnte nicht gelesen werden.";
inline constexpr const char* LogNoProgram =
    "\" nennt kein Programm (Abschnitt [Programm], Eintrag Name).";
inline constexpr const char* LogNoFolder = "\" nennt keinen Zielordner (Abschnitt [Ordner]).";
inline constexpr const char* LogNotAbsolute = "\" ist kein vollständiger Pfad.";
// Says itself that nothing was removed, because RefusedEnd is added only to refusals of a single
// entry.
inline constexpr const char* LogChanged =
    "\" wurde nach der Installation verändert und wird abgewiesen.\r\n\r\nEs wurde nichts "
    "entfernt.";

// ------------------------------------------------------------------ a refused entry
// LogStart + path + RefusedMiddle + "[Section] key" + reason (logrules::Reason) + RefusedEnd
inline constexpr const char* RefusedMiddle = "\" wird abgewiesen. Der Eintrag ";
inline constexpr const char* RefusedEnd = "\r\n\r\nEs wurde nichts entfernt.";
inline constexpr const char* NotAbsolute = " ist kein vollständiger Pfad.";
// Follows the entry's name directly, hence the leading blank. A log at C:\A\x.ini fits only the
// target C:\A\, in any case of letters.
inline constexpr const char* NotLogFolder = " ist nicht der Ordner, in dem das Protokoll liegt.";
inline constexpr const char* MissingTypeName =
    " nennt eine Dateierweiterung ohne Dateityp (NeuerTypName).";

// ------------------------------------------------------------------ reasons of a plan's actions
inline constexpr const char* WhyFile = "Datei, von der Installation angelegt";
inline constexpr const char* WhyShortcut = "Verknüpfung, von der Installation angelegt";
inline constexpr const char* WhyLog = "das Deinstallationsprotokoll selbst";
inline constexpr const char* WhyUninstallerCopy =
    "Kopie des Deinstallationsprogramms beim Protokoll";
inline constexpr const char* WhySubfolder = "Ordner unter dem Zielordner, sobald leer";
inline constexpr const char* WhyTarget = "Zielordner, von der Installation angelegt, sobald leer";
inline constexpr const char* WhyAboveTarget =
    "Ordner über dem Zielordner, von der Installation angelegt, sobald leer";
inline constexpr const char* WhySharedFile =
    "Datei in einem gemeinsam genutzten Windows-Ordner: bleibt";
inline constexpr const char* WhyGroup =
    "Programmgruppe, von der Installation angelegt, sobald leer";
inline constexpr const char* WhyExtensionNew =
    "Dateierweiterung, von der Installation angelegt";
inline constexpr const char* WhyExtensionOld = "Dateierweiterung: früherer Dateityp";
inline constexpr const char* WhyTypeNew = "Dateityp, von der Installation angelegt";
// Chosen over WhyTypeNew when the old and new type names are equal, ignoring case: the type
// existed before and gets its former values back.
inline constexpr const char* WhyTypeOld = "Dateityp: frühere Beschreibung und Befehl";
inline constexpr const char* WhyRemovalEntry = "Eintrag in der Softwareliste";
inline constexpr const char* WhyRecord = "Nachweis des Protokolls in der Registrierung";

}  // namespace uninstall::texts
