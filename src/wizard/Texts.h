// The wizard's German texts, written once, in UTF-8.
#pragma once

#include "install/InstallTexts.h"

namespace wizard::texts {

// ------------------------------------------------------------------ application and form
inline constexpr const char* AppTitle = "Installation";
inline constexpr const char* DesignCaption = "q.u.i.b. Installation";
// The leading space belongs to the text: the suffix is joined directly to the name before it, as "
// (Testmodus!)" is.
inline constexpr const char* CaptionSuffix = " Installation";
inline constexpr const char* TestModeSuffix = " (Testmodus!)";
inline constexpr const char* VersionPrefix = "Version ";
inline constexpr const char* DefaultVersion = "1.0";

// The file name is fixed in this sentence, so nothing is inserted. The three ScriptUnreadable
// pieces below take a path and a reason instead.
inline constexpr const char* ScriptNotLoaded =
    "Das Installationsscript \"Setup.ini\" konnte nicht geladen werden. "
    "Die Installation wird abgebrochen.";
// Ours: a script that exists but cannot be read. Path and the system's reason are inserted.
inline constexpr const char* ScriptUnreadableStart = "Das Installationsscript \"";
// Closes the quotation mark that ScriptUnreadableStart opens and ends the line, so the reason gets
// a line of its own: Das Installationsscript "C:\Kasse\Setup.ini" konnte nicht gelesen werden:,
// then the reason, then the closing sentence on a third line.
inline constexpr const char* ScriptUnreadableMiddle = "\" konnte nicht gelesen werden:\r\n";
inline constexpr const char* ScriptUnreadableEnd = "\r\nDie Installation wird abgebrochen.";

inline constexpr const char* CloseQuestion =
    "Die Installation ist noch nicht vollständig. Möchten Sie diese wirklich "
    "abbrechen?";

// ------------------------------------------------------------------ buttons
inline constexpr const char* BtnYes = "&Ja";
inline constexpr const char* BtnOK = "OK";
// The ampersand marks the access key. The captions of this group use J, S, W, N, B and A, each
// once; a changed caption has to keep them distinct, or one key would stand for two buttons.
inline constexpr const char* BtnStarten = "&Starten";
inline constexpr const char* BtnWeiter = "&Weiter..";
inline constexpr const char* BtnNo = "&Nein";
inline constexpr const char* BtnBeenden = "&Beenden";
inline constexpr const char* BtnCancel = "&Abbruch";

// ------------------------------------------------------------------ target folder page
inline constexpr const char* LblVerzWahl =
    "Bitte wählen Sie ein Zielverzeichnis für die Installation:";
// The access key is U, because S already belongs to BtnStarten and would be ambiguous wherever
// both buttons are shown.
inline constexpr const char* BtnSuchen = "S&uchen..";
inline constexpr const char* BrowseTitle = "Zielverzeichnis auswählen:";
// The folder goes between this piece and InstallDirFailedEnd. The quotation marks are split over
// the two, so neither can be used without the other.
inline constexpr const char* InstallDirFailedStart = "Das Installationsverzeichnis \"";
inline constexpr const char* InstallDirFailedEnd =
    "\" kann nicht erstellt werden. Die Installation wird deshalb abgebrochen.";
using install::texts::DirCannotBeCreated;
// Ours: a folder the uninstaller could never clean up, refused before anything is made.
inline constexpr const char* TargetRefusedStart = "In das Verzeichnis \"";
// Follows TargetRefusedStart and the folder, and therefore begins with the closing quotation mark.
// TargetProtected, TargetIsLink and TargetIsTranscript are built the same way: each is a complete
// ending that needs no further piece. RunWithSwitches shows the refusal for a /DIR= folder exactly
// as TargetFolderRefusal returns it, so the joined text has to be a whole message.
inline constexpr const char* TargetNotCleanPath =
    "\" kann nicht installiert werden: es ist kein vollständiger Pfad mit Laufwerk, oder "
    "es enthält unzulässige Namensteile (etwa \"..\").";
inline constexpr const char* TargetProtected =
    "\" kann nicht installiert werden: es ist ein Laufwerk, ein Ordner von Windows oder "
    "enthält einen solchen. Bitte wählen Sie einen eigenen Ordner für das "
    "Programm.";
inline constexpr const char* TargetIsLink =
    "\" kann nicht installiert werden: es ist eine Verknüpfung (Link) auf einen anderen "
    "Ort.";
// The one refusal with a second insertion, the name of the product already there: In das
// Verzeichnis "C:\Kasse\" kann nicht installiert werden: dort ist bereits das Programm "Lager"
// installiert. TargetOtherProductEnd closes the second pair of quotation marks.
inline constexpr const char* TargetOtherProductStart =
    "\" kann nicht installiert werden: dort ist bereits das Programm \"";
inline constexpr const char* TargetOtherProductEnd =
    "\" installiert. Bitte wählen Sie einen eigenen Ordner für das Programm.";
// Concerns the log of the chosen folder, so it depends on the target. SwitchLogIsUninstallLog
// covers the other case, a /LOG= file that is recognised as an uninstall log before any folder is
// considered.
inline constexpr const char* TargetIsTranscript =
    "\" kann nicht installiert werden: sein Deinstallationsprotokoll ist die mit /LOG= "
    "angegebene Datei.";
// Ours: a script whose installation its own uninstaller would refuse, refused before anything
// is made. Start + script + Middle + "[Section] key" + (" (\"" path "\")") + reason + End.
inline constexpr const char* PlanRefusedStart = "Das Installationsscript \"";
// Ends with a space because the section and key follow directly. The reasons PlanNoProduct and
// PlanLogPath begin with a space and end with a full stop, so they complete the sentence begun
// here.
inline constexpr const char* PlanRefusedMiddle = "\" kann so nicht installiert werden. Der Eintrag ";
// Begins with an empty line to set the consequence apart from the reason. It tells the user that
// nothing was installed, which holds only while the check runs before the first change to the
// system.
inline constexpr const char* PlanRefusedEnd =
    "\r\n\r\nDas Deinstallationsprogramm könnte diese Installation nicht wieder entfernen. "
    "Die Installation wird abgebrochen; es wurde nichts installiert.";
inline constexpr const char* PlanNoProduct = " ist leer: das Protokoll nännte kein Programm.";
inline constexpr const char* PlanLogPath = " liegt am Platz des Deinstallationsprotokolls.";
inline constexpr const char* InstallRunningStart = "Das Programm \"";
// The product is inserted before this piece and the folder after it. Swapping the two still gives
// a well-formed sentence, but a wrong one.
inline constexpr const char* InstallRunningMiddle = "\" wird gerade von einer anderen Installation in \"";
inline constexpr const char* InstallRunningEnd =
    "\" installiert. Bitte warten Sie, bis diese beendet ist.";

// ------------------------------------------------------------------ module page
inline constexpr const char* Label1 = "Nicht installieren :";
inline constexpr const char* Label2 = "Installieren :";
inline constexpr const char* HintNotInstall = "Programmteile, die nicht installiert werden";
inline constexpr const char* HintInstall = "Programmteile, die installiert werden";
// The name gives the direction of the move, the text the list it takes from: modules chosen on the
// left go to the right. The left list is thus the one of the modules that are not installed.
inline constexpr const char* HintRechts = "Links gewählte Module installieren";
inline constexpr const char* HintLinks = "Rachts gewählte Module nicht installieren";
inline constexpr const char* SelectAll = "Alles wählen";

// ------------------------------------------------------------------ copy page
inline constexpr const char* LblKopieren1 = "Kopiere Datei:";
// Source and target are labelled as a pair on the copy page. The small window of a /SILENT
// /PROGRESS run is given LblKopieren1 alone, and OnInstallFile passes it the target path as its
// detail.
inline constexpr const char* LblKopieren2 = "Nach:";
// The bracketed name repeats the caption of BtnWeiter with its access key mark. If the button is
// renamed or gets another key, this text and the others that name it have to follow.
inline constexpr const char* MsgKopierenErfolg =
    "Alle Programmdateien wurden erfolgreich kopiert. \r\n\r\n"
    "Klicken Sie auf die [&Weiter]-Taste, um mit der Installation fortzufahren.";
// Failed files do not end the wizard; the user may go on. A run that reaches the closing page with
// InstallOK false returns ExitInstalledWithFailures.
inline constexpr const char* MsgKopierenFehler =
    "Beim Kopieren der Programmdateien sind  Fehler aufgetreten. \r\n\r\n"
    "Klicken Sie auf die [&Weiter]-Taste, um trotzdem mit der Installation fortzufahren.";
inline constexpr const char* MsgKopierenAbbruch =
    "Nicht alle Dateien wurden kopiert.\r\n\r\n"
    "Dies kann dazu führen, daß das installierte Programm nicht vollstä"
    "ndig lauffähig ist. \r\n\r\n"
    "Klicken Sie auf die [&Weiter]-Taste, um tortzdem mit der Installation fortzufahren.";

inline constexpr const char* NoFiles = "Auf der Installationsdiskette befinden sich keine Dateien!";
// Media box: between its two sentences stands LF CR CR.
inline constexpr const char* MediaStart = "Die Datei \"";
inline constexpr const char* MediaEnd =
    "\" befindet sich nicht im angegebenen Quellverzeichnis.\n\r\r"
    "Bitte legen Sie den Datenträger ein, auf dem diese Datei gespeichert ist.";
// No quotation marks here, unlike MediaStart: the file name stands bare, and the endings
// NotFoundEnd and NotCopiedEnd bring the space that separates them from it.
inline constexpr const char* FileStart = "Die Datei ";
inline constexpr const char* NotFoundEnd = " wurde nicht gefunden!";
inline constexpr const char* NotCopiedEnd = " konnte nicht kopiert werden!";
inline constexpr const char* UnpackFailedStart = "Probleme beim Entpacken der Datei ";
inline constexpr const char* UnpackFailedEnd = "!";
// Ours: a file in use, replaced at the next restart (who uses it, where the system can tell).
inline constexpr const char* InUseStart = "Die Datei ";
// For a file whose user is not known. Otherwise InUseBy, the names and InUseByEnd take its place:
// Die Datei a.dll wird gerade benutzt von: Kasse. Sie wird beim nächsten Neustart des Computers
// ersetzt.
inline constexpr const char* InUseEnd =
    " wird gerade benutzt. Sie wird beim nächsten Neustart des Computers ersetzt.";
inline constexpr const char* InUseBy = " wird gerade benutzt von: ";
inline constexpr const char* InUseByEnd =
    ". Sie wird beim nächsten Neustart des Computers ersetzt.";
// Ours: the system's reason, after a file's error box text.
inline constexpr const char* ReasonStart = "\r\n\r\n";
using install::texts::UnderLinkReason;
// The software list entry and the shortcut both exist to start the uninstaller, so without it they
// would lead nowhere. The text tells the user that both are left out.
inline constexpr const char* UninstallerMissing =
    "Das Deinstallationsprogramm konnte nicht installiert werden. Es werden kein Eintrag in der "
    "Softwareliste und keine Verknüpfung zum Entfernen angelegt.";
inline constexpr const char* UninstallerNotInWindows =
    "Das Deinstallationsprogramm konnte nicht in den Windows-Ordner kopiert werden. Es werden "
    "kein Eintrag in der Softwareliste und keine Verknüpfung zum Entfernen angelegt.";
inline constexpr const char* LogSaveFailedStart = "Das Deinstallationsprotokoll \"";
// Ends with a colon and a space, because the reason for the failure is appended.
inline constexpr const char* LogSaveFailedEnd = "\" konnte nicht gespeichert werden: ";

// Overwrite question: "Soll die existierende Datei" CR LF, target " vom " time CR CR LF, ...
inline constexpr const char* OverwriteStart = "Soll die existierende Datei\r\n";
inline constexpr const char* OverwriteFrom = " vom ";
inline constexpr const char* OverwriteLineEnd = "\r\r\n";
inline constexpr const char* OverwriteWith = "mit dieser Datei\r\n";
// Ends the sentence that OverwriteStart opens. The German verb comes last, so the existing file
// has to be inserted before OverwriteWith and the new one after it; in the opposite order the
// question would ask the reverse.
inline constexpr const char* OverwriteEnd = " überschrieben werden?";

// ------------------------------------------------------------------ program group page
inline constexpr const char* ShortcutsQuestionGroup =
    "Sollen die Verknüpfungen und die Programmgruppe für das Programm ";
// Differs from ShortcutsQuestionGroup only in not mentioning a program group. Both are followed by
// the product name and ShortcutsQuestionEnd.
inline constexpr const char* ShortcutsQuestion =
    "Sollen die Verknüpfungen für das Programm ";
inline constexpr const char* ShortcutsQuestionEnd = " jetzt erstellt werden?";
inline constexpr const char* GroupFailedStart = "Fehler beim Erstellen der Programmgruppe ";
inline constexpr const char* ShortcutFailedStart =
    "Fehler beim Erzeugen der Verknüpfung zum Programm ";
// Shared ending of GroupFailedStart and ShortcutFailedStart, after the name of the group or
// program.
inline constexpr const char* FailedEnd = "!";
// Ours: the uninstall shortcut's file name and description.
inline constexpr const char* UninstallLinkDescriptionEnd = " entfernen";
inline constexpr const char* LabelPrgGruppe =
    "Erstelle eine Programmgruppe und Verknüpfungen:";
inline constexpr const char* MsgPrgGruppeErfolg =
    "Die Programmgruppe und die Verknüpfungen wurden erstellt. Klicken Sie auf die "
    "[&Weiter]-Taste, um mit der Installation fortzufahren.";
inline constexpr const char* MsgPrgGruppeFehler =
    "Bei der Erstellung der Programmgruppe und der Verknüpfungen ist ein Fehler "
    "aufgetreten. Klicken Sie auf die [&Weiter]-Taste, um mit der Installation fortzufahren";
inline constexpr const char* MsgPrgGruppeCancel =
    "Es wurden keine Programmgruppe und keine Verknüpfungen erstellt. \r\n\r\n"
    "Klicken Sie auf die [&Weiter]-Taste, um mit der Installation fortzufahren.";

// ------------------------------------------------------------------ registry
inline constexpr const char* RegistryDeniedStart =
    "Der Zugriff auf die Windows-Registrierdatenbank wurde verweigert. Der Dateityp \"";
// The file type goes before this piece, the program after it. RegistryFailed alone is enough for
// ExitCode() to return ExitInstalledWithFailures, even when InstallOK is true.
inline constexpr const char* RegistryDeniedMiddle = "\" konnte nicht mit dem Programm \"";
inline constexpr const char* RegistryDeniedEnd = "\" verknüpft werden.";

// ------------------------------------------------------------------ earlier installation
// Between the lines of these boxes stands LF CR CR.
inline constexpr const char* UpdateSep = "\n\r\r";
// First piece of each finding. With a version it reads: Im Ordner C:\Kasse wurde die ältere
// Version 1.0 des Programms "Kasse" gefunden. That is UpdateInFolder, folder, UpdateCase1Found,
// version, UpdateOfProgram, product and UpdateFound.
inline constexpr const char* UpdateInFolder = "Im Ordner ";
inline constexpr const char* UpdateOfProgram = " des Programms \"";
inline constexpr const char* UpdateFound = "\" gefunden.";
// Names no version, so it already contains the words of UpdateOfProgram; the product follows
// directly, and then UpdateFound.
inline constexpr const char* UpdateCase0Found = " wurde eine existierende Version des Programms \"";
inline constexpr const char* UpdateCase0Question =
    "Möchten Sie die existierende Installation überschreiben?";
inline constexpr const char* UpdateCase1Found = " wurde die ältere Version ";
// The version inserted here is the one about to be installed, while the finding above it names the
// installed one. UpdateCase3Question is built alike, with the older and newer roles exchanged.
inline constexpr const char* UpdateCase1Question = "Möchten Sie diese durch die aktuelle Version ";
inline constexpr const char* UpdateCase1QuestionEnd = " ersetzen?";
inline constexpr const char* UpdateCase2Found = " wurde eine existierende Version ";
inline constexpr const char* UpdateCase2Question =
    "Möchten Sie diese trotzdem überschreiben?";
inline constexpr const char* UpdateCase3Found = " wurde die aktuellere Version ";
inline constexpr const char* UpdateCase3Question =
    "Möchten Sie diese mit der älteren Version ";
inline constexpr const char* UpdateCase3QuestionEnd = " überschreiben?";
// Cases 4 and 5 share this finding and the UpdateNotPossible sentence, and differ in the advice:
// case 4 leaves the user the choice of another folder, case 5 announces the end of the
// installation.
inline constexpr const char* UpdateCase45Found = " wurde die Version ";
inline constexpr const char* UpdateNotPossible = "Ein Update dieser Version ist mit der aktuellen Version ";
inline constexpr const char* UpdateNotPossibleEnd = " nicht möglich.";
inline constexpr const char* UpdateCase4Advice =
    "Bitte installieren Sie das Programm in einen anderen Ordner oder brechen Sie die "
    "Installation ab.";
inline constexpr const char* UpdateCase5Advice =
    "Bitte entfernen Sie die existierende Version zuerst. Die Installation wird nun "
    "abgebrochen.";

// ------------------------------------------------------------------ closing page
inline constexpr const char* Erfolgsmeldung =
    "Die Installation der Programmdateien war erfolgreich. Klicken Sie auf die "
    "[&Beenden]-Taste, um den Installationsvorgang abzuschließen.";
inline constexpr const char* Fehlermeldung =
    "Während der Installation sind Fehler aufgetreten. Klicken Sie auf die "
    "[&Beenden]-Taste, um den Installationsvorgang abzuschließen.";
inline constexpr const char* StartOffered =
    ", oder klicken Sie auf die [&Starten]-Taste, um das Programm auszuführen.";
inline constexpr const char* ErfolgsmeldungStartOnly =
    "Der Installationsvorgang war erfolgreich! Klicken Sie auf die [&Starten]-Taste, um das "
    "Programm zu starten und die Installation abzuschließen.";
// Names the Beenden button although its counterpart for success names Starten: after failures the
// user is led to close the wizard, not to start the program.
inline constexpr const char* FehlermeldungStartOnly =
    "Während der Installation sind Fehler aufgetreten! Klicken Sie auf die "
    "[&Beenden]-Taste, um die Installation abzuschließen.";
// Ours: after the closing page's text when a file in use is replaced at the next restart; short,
// for the page's label holds five lines.
inline constexpr const char* RestartNeeded = " Ein Neustart des Computers ist nötig.";
inline constexpr const char* OpenFailedStart = "Die Datei \"";
inline constexpr const char* OpenFailedEnd = "\" konnte nicht geöffnet werden";

// ------------------------------------------------------------------ unattended runs (ours)
inline constexpr const char* SwitchUnknown = "Unbekannter Schalter: ";
// Switch texts ending in a colon and a space get the offending argument or name appended; those
// ending in a full stop are complete. RunWithSwitches sends an error from ParseSwitches to the
// console and a message box and returns ExitWrongSwitch.
inline constexpr const char* SwitchNoValue = "Dieser Schalter nimmt keinen Wert: ";
inline constexpr const char* SwitchEmptyDir = "/DIR= braucht einen Ordner.";
// An empty value is an error for /LOG= and /DIR=, but not for /MODULES=, where it means that no
// module is chosen.
inline constexpr const char* SwitchEmptyLog = "/LOG= braucht eine Datei.";
// The usual cause is a missing pair of quotation marks: /DIR=C:\Meine Kasse arrives as two
// arguments, /DIR=C:\Meine and Kasse, and the second belongs to no switch. Hence the hint in the
// text.
inline constexpr const char* SwitchStray =
    "Unerwartetes Argument (einen Wert mit Leerzeichen bitte in Anführungszeichen "
    "setzen): ";
// CheckChosenModules appends the first name found in neither module list. Upper and lower case do
// not matter in that comparison, so kasse matches Kasse.
inline constexpr const char* SwitchUnknownModule = "Unbekanntes Modul in /MODULES=: ";
// Given as soon as /MODULES= is present and the script offers no selection, whatever names it
// lists, even none.
inline constexpr const char* SwitchNoModules =
    "Dieses Setup bietet keine Auswahl von Modulen; /MODULES= ist hier nicht möglich.";
// RunWithSwitches appends the path and, in parentheses, the system's reason. The run ends there,
// before the form is created.
inline constexpr const char* SwitchLogFailed = "Das Protokoll kann nicht angelegt werden: ";
inline constexpr const char* SwitchLogIsUninstallLog =
    "/LOG= darf kein Deinstallationsprotokoll überschreiben: ";
inline constexpr const char* SwitchProgressAlone = "/PROGRESS gilt nur zusammen mit /SILENT.";
inline constexpr const char* SwitchBothScopes = "/ALLUSERS und /CURRENTUSER schließen einander aus.";
// Can be decided only after the script is loaded, since the script fixes the scope.
// RunWithSwitches appends /ALLUSERS or /CURRENTUSER, whichever was given.
inline constexpr const char* SwitchScopeFixed =
    "Dieses Programm lässt keine Wahl der Installationsart zu: ";
inline constexpr const char* SwitchTestNotFirst = "/TEST muss das erste Argument sein: ";
// The limits in this text and the next are plain words, not derived from a constant, so they have
// to be changed together with the checks. 16 MiB are 16,777,216 bytes; 1.048.576 is written with
// German thousands separators.
inline constexpr const char* ScriptTooLarge = "Die Datei ist größer als 16 MiB.";
inline constexpr const char* ScriptTooManyLines = "Die Datei hat mehr als 1.048.576 Zeilen.";
inline constexpr const char* ScriptNoSection =
    "Die Datei enthält keinen Abschnitt (etwa [ProgInfos]); sie ist leer oder kein "
    "Installationsscript.";
// Each tab separates a switch or code from its explanation. The codes listed at the end are a
// promise to calling scripts and have to agree with ExitCode() and with the order of NoteOutcomes.
// A faulty switch beside /? is reported instead of this help, because RunWithSwitches tests the
// error first.
inline constexpr const char* SwitchHelp =
    "Aufruf: Setup.exe [/SILENT [/PROGRESS]] [/DIR=Ordner] [/MODULES=a,b] [/LOG=Datei] [/FORCE]\r\n"
    "                 [/ALLUSERS | /CURRENTUSER]\r\n"
    "\r\n"
    "/SILENT\tohne Fenster und ohne Rückfragen installieren\r\n"
    "/PROGRESS\tmit /SILENT: ein kleines Fenster zeigt das Kopieren\r\n"
    "/DIR=\tZielordner (mit Leerzeichen in Anführungszeichen)\r\n"
    "/MODULES=\tdie gewählten Module, durch Kommas getrennt; leer: keines\r\n"
    "/LOG=\tProtokoll des Laufs in UTF-8\r\n"
    "/FORCE\tmit /SILENT auch über eine neuere Version installieren\r\n"
    "/ALLUSERS\tfür alle Benutzer installieren (wo das Programm die Wahl lässt)\r\n"
    "/CURRENTUSER\tnur für den angemeldeten Benutzer installieren (ebenso)\r\n"
    "/TEST\tTestmodus, nichts wird verändert (als erstes Argument)\r\n"
    "/N\tohne Deinstallation\r\n"
    "/?\tdiese Hilfe\r\n"
    "\r\n"
    "Rückgabewerte:\r\n"
    "0\tinstalliert\r\n"
    "1\tinstalliert, mit Fehlern\r\n"
    "2\tabgebrochen oder abgelehnt\r\n"
    "3\tInstallationsscript oder -datei fehlt, ist nicht lesbar oder beschädigt\r\n"
    "4\tfalscher Schalter oder Wert\r\n"
    "5\tinstalliert, Neustart nötig\r\n"
    "6\tfür alle Benutzer, aber ohne Administratorrechte: nichts installiert";

// Ours: a bundle (one file with the product) that is not whole.
inline constexpr const char* BundleDamagedStart = "Die Installationsdatei \"";
// RunWithSwitches inserts the program's own path before this piece. The detailed cause goes only
// to the transcript, with NoteBundleDamaged, and the run returns ExitNoScript, which is why the
// help's code 3 also speaks of a damaged file.
inline constexpr const char* BundleDamagedEnd =
    "\" ist beschädigt oder unvollständig. Bitte laden Sie sie erneut herunter. "
    "Die Installation wird abgebrochen.";

// Ours: the scope of the installation, chosen on a page before the target page.
inline constexpr const char* LblInstArt =
    "Für wen soll das Programm installiert werden?";
inline constexpr const char* ScopeAllUsers = "Für alle Benutzer dieses Computers";
inline constexpr const char* ScopeCurrentUser = "Nur für mich";
// Ours: an installation for all users without administrator rights; the product is inserted.
inline constexpr const char* NoRightsStart = "Die Installation von ";
// Begins with a space after the product name. ExitCode() tests Scope.noRights before a wrong
// switch or a cancelled run, so this cause wins when several apply.
inline constexpr const char* NoRightsEnd =
    " für alle Benutzer erfordert Administratorrechte. Bitte melden Sie sich als "
    "Administrator an oder lassen Sie das Programm von einem Administrator installieren. "
    "Die Installation wird abgebrochen.";

// The transcript's words.
inline constexpr const char* NoteSwitches = "Schalter:";
inline constexpr const char* NotePage = "Seite: ";
// The position of a name is its meaning, so a new name in the middle shifts those after it. The
// scope page is kept out of the array and has NoteScopePage of its own.
inline constexpr const char* NotePages[] = {"Information", "Zielordner", "Module", "Kopieren",
                                            "Programmgruppe", "Abschluss"};
inline constexpr const char* NoteScopePage = "Installationsart";
inline constexpr const char* NoteScope = "Installationsart: ";
inline constexpr const char* NoteScopes[] = {"alle Benutzer", "angemeldeter Benutzer"};
using install::texts::NoteFile;
using install::texts::NoteFolderMade;
using install::texts::NoteFolderFailed;
inline constexpr const char* NoteRestart = "beim Neustart ersetzt: ";
inline constexpr const char* NoteBundle = "Installationsdatei: ";
// Follows the number of entries and closes the parenthesis that RunWithSwitches opens:
// Installationsdatei: C:\Setup.exe (12 Dateien, vollständig und unverändert). It is written only
// when Bundle::Open has returned a bundle.
inline constexpr const char* NoteBundleChecked = " Dateien, vollständig und unverändert)";
inline constexpr const char* NoteBundleDamaged = "Installationsdatei beschädigt: ";
inline constexpr const char* NoteLogSaved = "Deinstallationsprotokoll gespeichert: ";
inline constexpr const char* NoteUninstallerCopyFailed =
    "Deinstallationsprogramm nicht in den Windows-Ordner kopiert: ";
using install::texts::NoteLink;
using install::texts::NoteRegistry;
using install::texts::NoteSystemError;
// RunSetup writes this line after the run and just before it closes the transcript, with the code
// and its words: Ergebnis: 5 installiert, Neustart nötig.
inline constexpr const char* NoteOutcome = "Ergebnis: ";
// RunSetup uses the exit code itself as the index, so the seven entries stand for the codes 0 to 6
// in that order. A new code needs its entry at the matching position and a line in SwitchHelp.
// Entry 3 is also written for a damaged bundle and when the form could not be created.
inline constexpr const char* NoteOutcomes[] = {
    "installiert", "installiert, mit Fehlern", "abgebrochen oder abgelehnt",
    "Installationsscript fehlt oder ist nicht lesbar", "falscher Schalter oder Wert",
    "installiert, Neustart nötig", "keine Administratorrechte"};

}  // namespace wizard::texts
