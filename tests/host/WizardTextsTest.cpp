// The wizard's text catalogue against the documented texts, both in UTF-8.
#include <gtest/gtest.h>

#include "text/AnsiText.h"
#include "wizard/Texts.h"

namespace {

namespace texts = wizard::texts;

// Lists the catalogue's constants beside the documented wording, one row per constant. The
// right-hand texts are written with their umlauts as they are, so this source has to stay saved in
// UTF-8. A new text needs a new row, as nothing here finds constants that are not listed.
TEST(WizardTexts, CatalogueMatchesTheDocumentedTexts) {
    // Blanks, quotes and line ends at the edges of a text belong to it. Several texts are pieces
    // that are set around a value: UpdateCase3Question ends with a blank and
    // UpdateCase3QuestionEnd begins with one, so a version fits between them, and OpenFailedEnd
    // begins with the quote that closes a name. StartOffered begins with a comma because it
    // continues a sentence. Trimming such a piece would run words together.
    const struct {
        const char* catalogue;
        // Written out by hand and not taken from the catalogue, so a change of wording has to be
        // made in both places. The & before a letter, as in [&Weiter], and the \r\n pairs are part
        // of the wording and have to be kept.
        const char* utf8;
    } cases[] = {
        {texts::ScriptNotLoaded,
         "Das Installationsscript \"Setup.ini\" konnte nicht geladen werden. Die Installation wird abgebrochen."},
        {texts::CloseQuestion,
         "Die Installation ist noch nicht vollständig. Möchten Sie diese wirklich abbrechen?"},
        {texts::LblVerzWahl, "Bitte wählen Sie ein Zielverzeichnis für die Installation:"},
        {texts::BrowseTitle, "Zielverzeichnis auswählen:"},
        {texts::BtnSuchen, "S&uchen.."},
        {texts::DirCannotBeCreated, "Das Verzeichnis kann nicht erstellt werden"},
        {texts::Label1, "Nicht installieren :"},
        {texts::Label2, "Installieren :"},
        {texts::HintNotInstall, "Programmteile, die nicht installiert werden"},
        {texts::HintInstall, "Programmteile, die installiert werden"},
        {texts::LblKopieren1, "Kopiere Datei:"},
        {texts::LblKopieren2, "Nach:"},
        {texts::HintRechts, "Links gewählte Module installieren"},
        {texts::HintLinks, "Rachts gewählte Module nicht installieren"},
        {texts::SelectAll, "Alles wählen"},
        {texts::MsgKopierenErfolg,
         "Alle Programmdateien wurden erfolgreich kopiert. \r\n\r\nKlicken Sie auf die [&Weiter]-Taste, "
         "um mit der Installation fortzufahren."},
        {texts::MsgKopierenFehler,
         "Beim Kopieren der Programmdateien sind  Fehler aufgetreten. \r\n\r\nKlicken Sie auf die "
         "[&Weiter]-Taste, um trotzdem mit der Installation fortzufahren."},
        {texts::MsgKopierenAbbruch,
         "Nicht alle Dateien wurden kopiert.\r\n\r\nDies kann dazu führen, daß das installierte Programm "
         "nicht vollständig lauffähig ist. \r\n\r\nKlicken Sie auf die [&Weiter]-Taste, um tortzdem mit "
         "der Installation fortzufahren."},
        {texts::LabelPrgGruppe, "Erstelle eine Programmgruppe und Verknüpfungen:"},
        {texts::MsgPrgGruppeErfolg,
         "Die Programmgruppe und die Verknüpfungen wurden erstellt. Klicken Sie auf die [&Weiter]-Taste, "
         "um mit der Installation fortzufahren."},
        {texts::MsgPrgGruppeFehler,
         "Bei der Erstellung der Programmgruppe und der Verknüpfungen ist ein Fehler aufgetreten. Klicken "
         "Sie auf die [&Weiter]-Taste, um mit der Installation fortzufahren"},
        {texts::MsgPrgGruppeCancel,
         "Es wurden keine Programmgruppe und keine Verknüpfungen erstellt. \r\n\r\nKlicken Sie auf die "
         "[&Weiter]-Taste, um mit der Installation fortzufahren."},
        {texts::UpdateCase0Question, "Möchten Sie die existierende Installation überschreiben?"},
        {texts::UpdateCase1Found, " wurde die ältere Version "},
        {texts::UpdateCase1Question, "Möchten Sie diese durch die aktuelle Version "},
        {texts::UpdateCase2Question, "Möchten Sie diese trotzdem überschreiben?"},
        {texts::UpdateCase3Question, "Möchten Sie diese mit der älteren Version "},
        {texts::UpdateCase3QuestionEnd, " überschreiben?"},
        {texts::UpdateNotPossibleEnd, " nicht möglich."},
        {texts::Erfolgsmeldung,
         "Die Installation der Programmdateien war erfolgreich. Klicken Sie auf die [&Beenden]-Taste, um "
         "den Installationsvorgang abzuschließen."},
        {texts::Fehlermeldung,
         "Während der Installation sind Fehler aufgetreten. Klicken Sie auf die [&Beenden]-Taste, um den "
         "Installationsvorgang abzuschließen."},
        {texts::StartOffered, ", oder klicken Sie auf die [&Starten]-Taste, um das Programm auszuführen."},
        {texts::ErfolgsmeldungStartOnly,
         "Der Installationsvorgang war erfolgreich! Klicken Sie auf die [&Starten]-Taste, um das Programm "
         "zu starten und die Installation abzuschließen."},
        {texts::FehlermeldungStartOnly,
         "Während der Installation sind Fehler aufgetreten! Klicken Sie auf die [&Beenden]-Taste, um die "
         "Installation abzuschließen."},
        {texts::OpenFailedEnd, "\" konnte nicht geöffnet werden"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.catalogue, c.utf8);
}

}  // namespace
