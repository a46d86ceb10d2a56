// The uninstaller's German texts, written once. 8-bit code page 1252; a literal is split after
// each hex escape so that the next letter cannot run on into it.
#pragma once

namespace uninstall::texts {

// ------------------------------------------------------------------ the program
inline constexpr const char* AppTitle = "Deinstallation";
inline constexpr const char* Usage =
    "Aufruf: QUIBUninstall.exe [/SILENT] Pfad des Deinstallationsprotokolls";
inline constexpr const char* ConfirmStart = "M\xF6" "chten Sie das Programm ";
inline constexpr const char* ConfirmEnd = " und alle seine Bestandteile jetzt entfernen?";
inline constexpr const char* Removing = "Entferne:";
inline constexpr const char* DoneStart = "Das Programm ";
inline constexpr const char* DoneEnd = " wurde entfernt.";
inline constexpr const char* AtRestart =
    "\r\n\r\nFolgende Dateien werden noch benutzt. Sie werden beim n\xE4" "chsten Neustart des "
    "Computers entfernt:\r\n";
inline constexpr const char* SharedKept =
    "\r\n\r\nFolgende Dateien liegen in gemeinsam genutzten Windows-Ordnern und wurden nicht "
    "entfernt:\r\n";
inline constexpr const char* UnderLinkLeft =
    "\r\n\r\nFolgende Eintr\xE4" "ge liegen hinter einer Verkn\xFC" "pfung (Link) auf einen "
    "anderen Ort und wurden nicht entfernt:\r\n";
inline constexpr const char* NotVouchedLeft =
    "\r\n\r\nFolgende Eintr\xE4" "ge liegen au\xDF" "erhalb des Zielordners und sind nicht durch "
    "die Installation best\xE4" "tigt. Sie wurden nicht entfernt:\r\n";
inline constexpr const char* SomeLeft =
    "\r\n\r\nFolgende Eintr\xE4" "ge konnten nicht entfernt werden, weil sie gesch\xFC" "tzt "
    "sind:\r\n";

// ------------------------------------------------------------------ the log as a whole
inline constexpr const char* LogStart = "Das Deinstallationsprotokoll \"";
inline constexpr const char* LogMissing = "\" wurde nicht gefunden.";
inline constexpr const char* LogUnreadable = "\" konnte nicht gelesen werden.";
inline constexpr const char* LogNoProgram =
    "\" nennt kein Programm (Abschnitt [Programm], Eintrag Name).";
inline constexpr const char* LogNoFolder = "\" nennt keinen Zielordner (Abschnitt [Ordner]).";
inline constexpr const char* LogNotAbsolute = "\" ist kein vollst\xE4" "ndiger Pfad.";
inline constexpr const char* LogChanged =
    "\" wurde nach der Installation ver\xE4" "ndert und wird abgewiesen.\r\n\r\nEs wurde nichts "
    "entfernt.";
inline constexpr const char* LogNotInCodePage =
    "\" enth\xE4" "lt Zeichen, die der Zeichensatz von Windows nicht darstellen kann.";

// ------------------------------------------------------------------ a refused entry
// LogStart + path + RefusedMiddle + "[Section] key" + reason (logrules::Reason) + RefusedEnd
inline constexpr const char* RefusedMiddle = "\" wird abgewiesen. Der Eintrag ";
inline constexpr const char* RefusedEnd = "\r\n\r\nEs wurde nichts entfernt.";
inline constexpr const char* NotAbsolute = " ist kein vollst\xE4" "ndiger Pfad.";
inline constexpr const char* NotLogFolder = " ist nicht der Ordner, in dem das Protokoll liegt.";
inline constexpr const char* MissingTypeName =
    " nennt eine Dateierweiterung ohne Dateityp (NeuerTypName).";

// ------------------------------------------------------------------ reasons of a plan's actions
inline constexpr const char* WhyFile = "Datei, von der Installation angelegt";
inline constexpr const char* WhyShortcut = "Verkn\xFC" "pfung, von der Installation angelegt";
inline constexpr const char* WhyLog = "das Deinstallationsprotokoll selbst";
inline constexpr const char* WhyUninstallerCopy =
    "Kopie des Deinstallationsprogramms beim Protokoll";
inline constexpr const char* WhySubfolder = "Ordner unter dem Zielordner, sobald leer";
inline constexpr const char* WhyTarget = "Zielordner, von der Installation angelegt, sobald leer";
inline constexpr const char* WhyAboveTarget =
    "Ordner \xFC" "ber dem Zielordner, von der Installation angelegt, sobald leer";
inline constexpr const char* WhySharedFile =
    "Datei in einem gemeinsam genutzten Windows-Ordner: bleibt";
inline constexpr const char* WhyGroup =
    "Programmgruppe, von der Installation angelegt, sobald leer";
inline constexpr const char* WhyExtensionNew =
    "Dateierweiterung, von der Installation angelegt";
inline constexpr const char* WhyExtensionOld = "Dateierweiterung: fr\xFC" "herer Dateityp";
inline constexpr const char* WhyTypeNew = "Dateityp, von der Installation angelegt";
inline constexpr const char* WhyTypeOld = "Dateityp: fr\xFC" "here Beschreibung und Befehl";
inline constexpr const char* WhyRemovalEntry = "Eintrag in der Softwareliste";
inline constexpr const char* WhyRecord = "Nachweis des Protokolls in der Registrierung";

}  // namespace uninstall::texts
