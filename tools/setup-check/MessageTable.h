// setup-check's messages, by code, in German and English: "{1}" ... "{9}" stand for the
// finding's arguments. A code names a kind of fault; where one code is found in several places,
// each has a message of its own.
#pragma once

#include "Messages.h"

namespace check::detail::msg {

// The script as a whole and its encoding.

inline constexpr Message TooManyLines{
    "too-many-lines",
    "Das Script hat mehr als {1} Zeilen; der Assistent weist es als unlesbar zurück.",
    "The script has more than {1} lines; the wizard refuses it as unreadable."};

// {1} is a clause such as "it is a folder", without a capital or a full stop, because the sentence
// around it supplies both. For a failed status query it is the system's own error text.
inline constexpr Message Unreadable{
    "unreadable",
    "Das Script kann nicht gelesen werden: {1}.",
    "The script cannot be read: {1}."};

// {1} is the file's size, or "more than" and the limit when the excess shows only while reading.
// {3} is the limit shifted right by 20 bits: 4194304 bytes would show as 4 MiB.
inline constexpr Message TooLarge{
    "too-large",
    "Das Script hat {1} Bytes; der Assistent liest höchstens {2} Bytes ({3} MiB) und weist es als "
    "unlesbar zurück.",
    "The script has {1} bytes; the wizard reads at most {2} bytes ({3} MiB) and refuses it as "
    "unreadable."};

// Raised only when the whole file decodes as UTF-8 and holds at least one character beyond ASCII;
// a single invalid byte makes it pass as ANSI. It points to the first line with such a character.
// The sample is "ü" as the bytes C3 BC, read as two characters of code page 1252.
inline constexpr Message Utf8WithoutBom{
    "utf8-without-bom",
    "Die Datei ist UTF-8 ohne Byte-Order-Mark; der Assistent liest ANSI (Codepage 1252), Umlaute "
    "kommen verstümmelt an (\"Ã¼\" statt \"ü\"). Als ANSI (Windows-1252) oder als UTF-8 mit BOM "
    "speichern.",
    "The file is UTF-8 without a byte-order mark; the wizard reads ANSI (code page 1252), so "
    "umlauts come out garbled (\"Ã¼\" for \"ü\"). Save it as ANSI (Windows-1252) or as UTF-8 with "
    "a BOM."};

// A note, not an error. {1} is the encoding as the report names it, such as utf-16le.
inline constexpr Message ByteOrderMark{
    "byte-order-mark",
    "Die Datei beginnt mit einer Byte-Order-Mark ({1}); der Assistent liest sie so und behält jedes "
    "Zeichen.",
    "The file begins with a byte-order mark ({1}); the wizard reads it so and keeps every "
    "character."};

// {1} is "UTF-8" or "UTF-16". Given once for a line, however many broken sequences it holds, and
// not for lines behind a NUL. ANSI text cannot raise it, since each byte is a character there.
inline constexpr Message BrokenSequence{
    "broken-sequence",
    "Hier ist kein gültiges {1}; der Assistent liest dafür \"�\" (U+FFFD).",
    "Here is no valid {1}; the wizard reads \"�\" (U+FFFD) instead."};

// {1} counts the line ends behind the first NUL: for "a", NUL, "b", LF, "c", LF, "d" it is 2, for
// the lines "c" and "d". Further NUL characters give no finding of their own.
inline constexpr Message NulByte{
    "nul-byte",
    "Ein NUL-Zeichen: hier hört der Assistent auf zu lesen; der Rest der Zeile und {1} weitere "
    "Zeilen werden nie gelesen.",
    "A NUL character: the wizard stops reading here; the rest of this line and {1} more lines are "
    "never read."};

// The arguments come in the fixed order CR LF, LF, CR, and at least two of them are above zero.
// Line ends behind a NUL are not counted.
inline constexpr Message MixedLineEnds{
    "mixed-line-ends",
    "Gemischte Zeilenenden (CR LF: {1}, LF: {2}, CR: {3}); der Assistent liest sie alle gleich, "
    "Editoren vielleicht nicht.",
    "Mixed line ends (CR LF: {1}, LF: {2}, CR: {3}); the wizard reads them all alike, editors may "
    "not."};

// Sections, key lines, values and lists.

inline constexpr Message IndentedHeader{
    "indented-header",
    "{1} beginnt mit Leerzeichen und ist darum kein Abschnittskopf: der Abschnitt wird nie "
    "gefunden.",
    "{1} begins with blanks and so is no section header: the section is never found."};

// {2} is the bare section name, as the brackets are part of the text. The blank line is named
// because removing it is the remedy, while the finding itself stands at the unread line.
inline constexpr Message BehindBlankLine{
    "behind-blank-line",
    "Steht hinter der Leerzeile {1}, die [{2}] beendet: wird nie gelesen. Die Leerzeile entfernen.",
    "Stands behind the blank line {1}, which ends [{2}]: never read. Remove the blank line."};

// What remains for a line outside when it is no indented header and no blank line has ended a
// section before it.
inline constexpr Message OutsideSection{
    "outside-section",
    "Steht vor dem ersten Abschnittskopf: wird nie gelesen.",
    "Stands before the first section header: never read."};

// {1} is the header line with its own brackets, so the text adds none. {3} is the line of the
// second header itself; when that header has no body, {3} and {4} are equal.
inline constexpr Message SecondSection{
    "second-section",
    "Zweiter Abschnitt {1}: nur der erste (Zeile {2}) wird gelesen, die Zeilen {3} bis {4} nie.",
    "Second section {1}: only the first (line {2}) is read, lines {3} to {4} never are."};

// {1} is the name meant, cut out of the header, not the line as written.
inline constexpr Message HeaderTail{
    "header-tail",
    "Hinter \"]\" steht noch etwas: der Abschnitt wird unter [{1}] nie gefunden.",
    "Something follows the \"]\": the section is never found as [{1}]."};

// Raised once at the header; the lines below it are not checked, as there are no rules to hold
// them against.
inline constexpr Message UnknownSection{
    "unknown-section",
    "Den Abschnitt [{1}] liest der Assistent nicht.",
    "The wizard does not read a section [{1}]."};

// Shares its code with IndentedHeader but claims less: among key lines the section goes on, and
// the lines that follow are still checked as its keys.
inline constexpr Message IndentedHeaderInKeys{
    "indented-header",
    "{1} beginnt mit Leerzeichen und ist darum kein Abschnittskopf.",
    "{1} begins with blanks and so is no section header."};

// For key sections only. In a list such a line still counts as an item, which is why NoKeyInList
// has a text of its own.
inline constexpr Message NoKey{
    "no-key",
    "Keine Zeile Schlüssel=Wert: wird nie gelesen.",
    "Not a key=value line: never read."};

// {3} is either empty or a clause that brings its own leading semicolon, so the text must have no
// space before it and keep the full stop behind it.
inline constexpr Message BlankAroundKey{
    "blank-around-key",
    "Leerzeichen um den Schlüssel ({1}): so heißt er nicht {2}, die Zeile wird nie gelesen{3}.",
    "Blanks around the key ({1}): it is not {2}, and the line is never read{3}."};

// Reached only by keys without blanks around them; the others end at BlankAroundKey, even when the
// trimmed key is unknown too.
inline constexpr Message UnknownKey{
    "unknown-key",
    "[{1}] kennt den Schlüssel {2} nicht: wird nie gelesen.",
    "[{1}] has no key {2}: never read."};

// {2} is the line whose value counts, the first one with this key in the section.
inline constexpr Message DuplicateKey{
    "duplicate-key",
    "{1} steht schon in Zeile {2}: diese Zeile wird nie gelesen.",
    "{1} is already set in line {2}: this line is never read."};

// The text puts the quotes around {2}, so the default is passed without any. Any value other than
// exactly "0" or "1" gets here, "01" included.
inline constexpr Message Flag{
    "flag",
    "{1} ist weder \"0\" noch \"1\": gilt als nicht gesetzt, der Vorgabewert \"{2}\" gilt.",
    "{1} is neither \"0\" nor \"1\": counts as missing, the default \"{2}\" applies."};

// {2} is the full list of choices, each already in quotes and separated by commas; {3} gets its
// quotes from the text.
inline constexpr Message Choice{
    "choice",
    "{1} ist keiner der Werte {2}: der Vorgabewert \"{3}\" gilt.",
    "{1} is none of the values {2}: the default \"{3}\" applies."};

// Stands for three faults: another or no scheme, nothing behind the scheme, or a blank or tab
// anywhere in the value. No default is named because the value is used as written.
inline constexpr Message Url{
    "url",
    "{1} ist keine Adresse einer Webseite (http:// oder https://, ohne Leerzeichen): die Liste der "
    "installierten Programme zeigt sie so.",
    "{1} is no web page's address (http:// or https://, no blanks): the list of installed "
    "programs shows it as it is."};

// The default stands without quotes here, unlike in Flag and Choice. An empty value is not
// reported.
inline constexpr Message Number{
    "number",
    "{1} ist keine Zahl: der Vorgabewert {2} gilt.",
    "{1} is not a number: the default {2} applies."};

// Takes no arguments and serves both key lines and list items. The blank is not trimmed away, so a
// folder or file name would begin with it.
inline constexpr Message BlankInValue{
    "blank-in-value",
    "Der Wert beginnt mit einem Leerzeichen, das zum Wert gehört.",
    "The value begins with a blank, which becomes part of it."};

// {1} is the key and {2} the token with its "@@" marks. Only a known placeholder raises it, since
// other text between such marks may be meant literally.
inline constexpr Message PlaceholderNotExpanded{
    "placeholder-not-expanded",
    "In {1} werden Platzhalter nicht ersetzt: {2} bleibt so stehen.",
    "Placeholders are not expanded in {1}: {2} stays as written."};

// {2} is the text that was searched, which may be just a part of the line, such as what follows
// the comma in [ShortCuts].
inline constexpr Message UnknownPlaceholder{
    "unknown-placeholder",
    "{1} in {2} ist kein Platzhalter des Assistenten: er fällt ersatzlos weg.",
    "{1} in {2} is no placeholder the wizard knows: it is dropped."};

// {1} is the second token, whether it is known or not. A value whose first token is unknown can
// get this finding as well as UnknownPlaceholder; a third token is not named.
inline constexpr Message SecondPlaceholder{
    "second-placeholder",
    "Nur der erste Platzhalter eines Werts wird ersetzt: {1} in {2} bleibt so stehen.",
    "Only the first placeholder of a value is expanded: {1} in {2} stays as written."};

// Given for each line behind the end, apart from blank lines and comments. {1} is the line that
// ended the list, so the cause can be found from any of them.
inline constexpr Message BehindListEnd{
    "behind-list-end",
    "Steht hinter Zeile {1}, die die Liste [{2}] beendet (nur Leerzeichen oder ein eingerückter "
    "Kopf): wird nie gelesen.",
    "Stands behind line {1}, which ends the list [{2}] (blanks only, or an indented header): "
    "never read."};

// Unlike in a key section, the indented header ends the reading here. It comes once for a list, as
// the lines behind it get BehindListEnd.
inline constexpr Message IndentedHeaderEndsList{
    "indented-header",
    "{1} beginnt mit Leerzeichen: kein Abschnittskopf, beendet aber die Liste [{2}].",
    "{1} begins with blanks: no section header, but it ends the list [{2}]."};

// The line is not skipped as in a key section: it becomes an item with an empty name.
inline constexpr Message NoKeyInList{
    "no-key",
    "Ohne \"=\" (oder ohne Text davor) wird die Zeile als leerer Eintrag gelesen.",
    "Without \"=\" (or without text before it) the line is read as an empty item."};

// The two steps of reading a list differ here: listing trims the line and so finds the item, while
// the search for its value does not match the indented line.
inline constexpr Message IndentedItem{
    "indented-item",
    "Eingerückt: als {1} aufgeführt, aber sein Wert wird nie gelesen (es gilt der Vorgabewert).",
    "Indented: listed as {1}, but its value is never read (the default applies)."};

// {2} occurs twice in each text and is the same line both times: the first one that lists the
// item.
inline constexpr Message DuplicateItem{
    "duplicate-item",
    "{1} steht schon in Zeile {2}: doppelt aufgeführt, der Wert von Zeile {2} gilt für beide.",
    "{1} is already listed in line {2}: listed twice, the value of line {2} applies to both."};

// Same code as BlankAroundKey with another outcome: the line is read, but under a name that
// includes the blank.
inline constexpr Message BlankAroundItem{
    "blank-around-key",
    "Leerzeichen vor dem \"=\": der Eintrag heißt {1}, mit dem Leerzeichen.",
    "Blank before the \"=\": the item is {1}, blank included."};

// {1} is only the part before the first ";". An empty flag is not reported, and no default is
// named, as the text tells what the module does instead.
inline constexpr Message ModuleFlag{
    "flag",
    "{1} ist weder \"0\" noch \"1\": das Modul wird angeboten, aber nicht vorgewählt.",
    "{1} is neither \"0\" nor \"1\": the module is offered, not preselected."};

// {1} is the platform as a number, such as 3. The codes 0, 1 and 2 are accepted, and -1 has the
// message below.
inline constexpr Message ModulePlatform{
    "module-platform",
    "Plattform {1}: das Modul wird nicht angeboten und seine Dateien werden nie installiert (nur "
    "1 = Windows 9x und 2 = NT gelten).",
    "Platform {1}: the module is not offered and its files are never installed (only 1 = Windows "
    "9x and 2 = NT count)."};

// A note, since the module is still offered. {1} is all the text behind the first ";", quoted as
// written because there is no number to show.
inline constexpr Message ModulePlatformNoNumber{
    "module-platform",
    "Der Teil hinter \";\" ({1}) ist keine Zahl: das Modul gilt als eines ohne Plattform.",
    "The part after \";\" ({1}) is not a number: the module counts as one without a platform."};

// Only a note: the file is installed all the same, just not where the value might suggest. An
// empty value is the normal case.
inline constexpr Message DisketteValue{
    "diskette-value",
    "Werte in [Diskette...] liest der Assistent nicht: die Datei kommt in den Zielordner.",
    "Values in [Diskette...] are not read: the file goes into the target folder."};

// The default 1 is written into both texts and not passed as an argument, so it has to be changed
// here if the wizard's default for [Starten] changes.
inline constexpr Message StartNumber{
    "number",
    "{1} ist keine Zahl: der Vorgabewert 1 gilt.",
    "{1} is not a number: the default 1 applies."};

// The product's files, modules and diskettes.

inline constexpr Message AtNotPacked{
    "at-not-packed",
    "Nur \"@1\" heißt gepackt: {1} wird unverändert kopiert.",
    "Only \"@1\" means packed: {1} is copied as it is."};

// The reverse of AtNotPacked: here the name looks packed and the mark is missing. The "@1"
// decides, not the name.
inline constexpr Message PackedNameCopied{
    "packed-name-copied",
    "{1} endet auf \"_\", hat aber kein \"@1\": die Datei wird kopiert, nicht entpackt.",
    "{1} ends in \"_\" but has no \"@1\": the file is copied, not unpacked."};

// [Auswahl] is the list whose items are the module names, so a misspelt name on either side leads
// here.
inline constexpr Message ModuleNotListed{
    "module-not-listed",
    "Das Modul {1} steht nicht in [Auswahl]: diese Datei wird nie installiert.",
    "The module {1} is not listed in [Auswahl]: this file is never installed."};

inline constexpr Message SourceMissing{
    "source-missing",
    "Die Quelldatei {1} fehlt: der Assistent bittet um die nächste Diskette.",
    "The source file {1} is missing: the wizard asks for the next diskette."};

// Names the remedy because the file has the wrong format altogether; gzip and raw deflate data are
// not RFC 1950 streams either.
inline constexpr Message NotZlib{
    "not-zlib",
    "{1} ist kein zlib-Strom (RFC 1950): das Entpacken schlägt fehl. Mit setup-pack packen.",
    "{1} is no zlib stream (RFC 1950): unpacking fails. Pack it with setup-pack."};

// Same code as NotZlib, but the file begins as a zlib stream and only its end is absent, so the
// text speaks of a cut-off file and not of the format.
inline constexpr Message NotZlibCutShort{
    "not-zlib",
    "{1} endet vor dem Ende seines zlib-Stroms: das Entpacken schlägt fehl.",
    "{1} ends before its zlib stream does: unpacking fails."};

// About the folder of a single file. It shares its code with TargetRelative, which is about the
// product's own target folder and takes a second argument.
inline constexpr Message FileTargetRelative{
    "target-relative",
    "Der Zielordner {1} ist relativ.",
    "The target folder {1} is relative."};

inline constexpr Message KeptOnRemoval{
    "kept-on-removal",
    "{1} liegt im Windows- oder Systemordner: beim Entfernen bleibt die Datei.",
    "{1} goes into the Windows or system folder: removal leaves it in place."};

// {1} is the file and {2} the target folder. One such file is enough to stop the whole
// installation, because the uninstaller would refuse the log as a whole and not just that entry.
inline constexpr Message OutsideTarget{
    "outside-target",
    "{1} liegt außerhalb des Zielordners ({2}): das Deinstallationsprogramm weist ein Protokoll "
    "mit einer solchen neuen Datei ganz zurück, darum bricht der Assistent ab, bevor er etwas "
    "installiert.",
    "{1} lies outside the target folder ({2}): the uninstaller refuses a log with such a new file "
    "as a whole, so the wizard stops before it installs anything."};

// {1} is the product's file and {2} the path of the log; both would claim the same place.
inline constexpr Message UninstallLogPath{
    "uninstall-log-path",
    "{1} käme an den Platz des Deinstallationsprotokolls ({2}): der Assistent bricht ab, bevor "
    "er etwas installiert.",
    "{1} would take the place of the uninstall log ({2}): the wizard stops before it installs "
    "anything."};

// {3}: the rule the entry breaks, as a sentence that follows the entry.
inline constexpr Message UninstallerRefuses{
    "uninstaller-refuses",
    "Der Eintrag {1} ({2}){3} Das Deinstallationsprogramm wiese das Protokoll zurück, darum bricht "
    "der Assistent ab, bevor er etwas installiert.",
    "The entry {1} ({2}){3} The uninstaller would refuse the log, so the wizard stops before it "
    "installs anything."};

// Section and key names stay as they are in both languages, since they have to match what stands
// in the script.
inline constexpr Message NoProduct{
    "no-product",
    "[ProgInfos] Name fehlt: das Deinstallationsprotokoll nennte kein Programm, und das "
    "Deinstallationsprogramm wiese es zurück. Der Assistent bricht ab, bevor er etwas installiert.",
    "[ProgInfos] Name is missing: the uninstall log would name no program, and the uninstaller "
    "would refuse it. The wizard stops before it installs anything."};

// Shares its code with UnknownSection but lists the names that are read, which helps with a wrong
// number or spelling.
inline constexpr Message UnknownDiskette{
    "unknown-section",
    "[{1}] liest der Assistent nicht: er liest [Diskette1], [Diskette2], ...",
    "The wizard does not read [{1}]: it reads [Diskette1], [Diskette2], ..."};

// One of two reasons for the same code: entries in [Dateien] take precedence over the diskette
// sections, whatever their count.
inline constexpr Message DisketteUnusedByFiles{
    "diskette-unused",
    "[{1}] wird nicht gelesen, weil [Dateien] Einträge hat.",
    "[{1}] is not read, since [Dateien] has entries."};

// The other reason: the section's number lies beyond the count. With {2} at 2, a [Diskette3] is
// not read.
inline constexpr Message DisketteUnusedByCount{
    "diskette-unused",
    "[{1}] wird nicht gelesen: [Disketten] Anzahl ist {2}.",
    "[{1}] is not read: [Disketten] Anzahl is {2}."};

// Here the script itself turns the module page off, so the user has no way to choose the modules
// it offers.
inline constexpr Message NoModulePage{
    "no-module-page",
    "[ProgInfos] Auswahl ist nicht 1: die Modulseite erscheint nicht, und die Dateien der "
    "angebotenen Module werden nie installiert.",
    "[ProgInfos] Auswahl is not 1: the module page is not shown, and the files of the offered "
    "modules are never installed."};

// Differs from NoModulePage in the cause: the page is skipped because no module has the value 1,
// not because Auswahl turns it off.
inline constexpr Message NoPreselectedModule{
    "no-preselected-module",
    "Kein Modul ist vorgewählt (Wert 1): der Assistent überspringt die Modulseite und installiert "
    "keines.",
    "No module is preselected (value 1): the wizard skips the module page and installs none of "
    "them."};

inline constexpr Message NoFiles{
    "no-files",
    "Weder [Dateien] noch [Diskette1] haben Einträge: der Kopierschritt installiert nichts und "
    "warnt, die Diskette enthalte keine Dateien.",
    "Neither [Dateien] nor [Diskette1] has entries: the copy step installs nothing and warns that "
    "the diskette holds no files."};

// Target folder, program group, uninstaller, pages, shortcuts, start and registry.

inline constexpr Message SourceFolderMissing{
    "source-folder-missing",
    "Der Ordner {1} der Programmdateien fehlt neben dem Script.",
    "The program files' folder {1} is missing beside the script."};

// Takes only the folder as written; after expansion there is nothing left that a second argument
// could show.
inline constexpr Message TargetEmpty{
    "target-empty",
    "Der Zielordner {1} ist nach dem Ersetzen leer.",
    "The target folder {1} is empty after expansion."};

// {1} is the folder as the script has it and {2} what expansion makes of it, so a placeholder that
// left the path without its beginning can be recognised.
inline constexpr Message TargetRelative{
    "target-relative",
    "Der Zielordner {1} ist nach dem Ersetzen relativ ({2}): er hinge vom aktuellen Ordner ab.",
    "The target folder {1} is relative after expansion ({2}): it would depend on the current "
    "folder."};

inline constexpr Message TargetBadParts{
    "target-bad-parts",
    "Der Zielordner {1} hat unzulässige Namensteile ({2}), etwa \"..\": der Assistent weist ihn "
    "zurück.",
    "The target folder {1} has parts a folder may not have ({2}), such as \"..\": the wizard "
    "refuses it."};

inline constexpr Message TargetRoot{
    "target-root",
    "Der Zielordner {1} ist ein Laufwerk ({2}).",
    "The target folder {1} is a drive root ({2})."};

// Covers two cases in one text: the target is itself a system folder, or it lies above one and so
// contains it.
inline constexpr Message TargetShellFolder{
    "target-shell-folder",
    "Der Zielordner {1} ist ein Ordner des Systems oder enthält einen ({2}): der Assistent weist "
    "ihn zurück.",
    "The target folder {1} is a folder of the system or holds one ({2}): the wizard refuses it."};

inline constexpr Message TargetLink{
    "target-link",
    "Der Zielordner {1} ist eine Verknüpfung (Link) auf einen anderen Ort ({2}).",
    "The target folder {1} is a link to another place ({2})."};

// The placeholder stands for the target folder, which is the very value being worked out here, so
// it has nothing to expand to.
inline constexpr Message InstdirInTarget{
    "instdir-too-early",
    "@@INSTDIR@@ steht im Zielordner für nichts.",
    "@@INSTDIR@@ stands for nothing in the target folder."};

inline constexpr Message GroupRelative{
    "group-relative",
    "Die Programmgruppe {1} ist nach dem Ersetzen relativ ({2}).",
    "The program group {1} is relative after expansion ({2})."};

// Same code as InstdirInTarget with another reason: the order in which the wizard reads its
// values, the program group coming before the target folder.
inline constexpr Message InstdirInGroup{
    "instdir-too-early",
    "@@INSTDIR@@ steht hier für nichts: die Programmgruppe wird gelesen, bevor es einen "
    "Zielordner gibt.",
    "@@INSTDIR@@ stands for nothing here: the program group is read before there is a target "
    "folder."};

// The script names no uninstaller at all. UninstallerMissing has the same consequences for a
// script that names one whose file is absent.
inline constexpr Message NoUninstaller{
    "no-uninstaller",
    "Ohne [ProgInfos] Uninstaller: kein Deinstallationsprotokoll, keine Verknüpfung zum "
    "Entfernen, kein Eintrag in der Systemsteuerung.",
    "Without [ProgInfos] Uninstaller: no uninstall log, no removal shortcut, no entry in the "
    "control panel."};

inline constexpr Message UninstallerMissing{
    "uninstaller-missing",
    "Das Deinstallationsprogramm {1} fehlt: ohne es gibt es kein Deinstallationsprotokoll, keine "
    "Verknüpfung und keinen Eintrag zum Entfernen.",
    "The uninstaller {1} is missing: without it there is no uninstall log, no removal shortcut "
    "and no removal entry."};

// One text for both a foreign format and a stream cut short, which NotZlib and NotZlibCutShort
// keep apart for the product's files.
inline constexpr Message UninstallerNotZlib{
    "not-zlib",
    "{1} wird entpackt, ist aber kein vollständiger zlib-Strom.",
    "{1} is unpacked, but is no complete zlib stream."};

inline constexpr Message LogoMissing{
    "logo-missing",
    "Das Logo {1} fehlt neben dem Script: der Kopf bleibt ohne Bild.",
    "The logo {1} is missing beside the script: the header shows no picture."};

// The whole page is left out, whereas a missing logo only leaves its place in the header empty.
inline constexpr Message InfoMissing{
    "info-missing",
    "Die Infodatei {1} fehlt neben dem Script: die Seite wird nicht gezeigt.",
    "The information file {1} is missing beside the script: the page is not shown."};

// Depends on two settings together: with Anzeigen=1 the page also needs [Update] Anbieten=1.
// InfoOff is for values of Anzeigen that never show it.
inline constexpr Message InfoNever{
    "info-never",
    "Anzeigen=1 zeigt die Infoseite nur, wenn nach einer früheren Installation gesucht wird "
    "([Update] Anbieten=1): so nie.",
    "Anzeigen=1 shows the information page only when an earlier installation is looked for "
    "([Update] Anbieten=1): so never."};

inline constexpr Message InfoOff{
    "info-off",
    "Anzeigen={1}: die Infodatei wird nie gezeigt.",
    "Anzeigen={1}: the information file is never shown."};

// The search for an earlier installation goes by SoftwareKey, so without that key it runs but has
// nothing to find.
inline constexpr Message UpdateWithoutKey{
    "update-without-key",
    "Ohne [Registry] SoftwareKey findet die Suche keine frühere Installation.",
    "Without [Registry] SoftwareKey the search finds no earlier installation."};

inline constexpr Message ShortcutProgram{
    "shortcut-program",
    "{1} wird nicht in den Zielordner installiert: diese Verknüpfung wird nie angelegt.",
    "{1} is not installed into the target folder: this shortcut is never made."};

inline constexpr Message ShortcutRelative{
    "shortcut-relative",
    "Die Verknüpfung {1} hat nach dem Ersetzen keinen vollständigen Pfad.",
    "The shortcut {1} has no full path after expansion."};

// Belongs to an entry beyond the limit. The limit is an argument, so the text needs no change when
// the number does.
inline constexpr Message StartLimit{
    "start-limit",
    "Nur die ersten {1} Einträge von [Starten] werden gelesen: dieser nicht.",
    "Only the first {1} entries of [Starten] are read: this one is not."};

inline constexpr Message ExtensionDot{
    "extension-dot",
    "Die Dateierweiterung {1} hat keinen Punkt vorne.",
    "The file extension {1} has no leading dot."};

// Kept apart from CommonFileType by its effect: here the computer's own handling of such files
// suffers, there another program merely loses the type.
inline constexpr Message SystemFileType{
    "system-file-type",
    "{1} ist ein Dateityp von Windows selbst: übernimmt das Produkt ihn, öffnen oder starten "
    "solche Dateien auf dem ganzen Computer nicht mehr wie gewohnt.",
    "{1} is a file type of Windows itself: taken over by the product, such files no longer open "
    "or start as usual anywhere on the computer."};

inline constexpr Message CommonFileType{
    "common-file-type",
    "{1} ist ein verbreiteter Dateityp: das Produkt nimmt ihn dem Programm, das ihn bisher "
    "öffnet, für alle Benutzer weg.",
    "{1} is a common file type: the product takes it from the program that opens it now, for "
    "every user."};

// The four settings count only as a set: with one of them absent nothing is registered, not even
// the part that is given.
inline constexpr Message FileTypeIncomplete{
    "file-type-incomplete",
    "Der Dateityp wird nur mit DateiErweiterung, Dateityp, Beschreibung und Programm zusammen "
    "eingetragen: so gar nicht.",
    "The file type is registered only when DateiErweiterung, Dateityp, Beschreibung and Programm "
    "are all given: so not at all."};

}  // namespace check::detail::msg
