// The progress window: two lines, the headline and what is being worked on.
#include "ui/ProgressForm.h"

#include "ui/Application.h"

namespace ui {

ProgressForm::ProgressForm(const std::string& caption, const std::string& headline)
    : Form("FormFortschritt") {
    Caption = caption;
    ClientWidth = 420;
    ClientHeight = 64;
    LblKopf.Caption = headline;
    LblKopf.Left = LblPfad.Left = 12;
    LblKopf.Top = 12;
    LblPfad.Top = 34;
    LblKopf.Width = LblPfad.Width = ClientWidth - 24;
    LblKopf.Height = LblPfad.Height = 16;
}

void ProgressForm::ShowDetail(const std::string& text) {
    // "&" would mark an access letter in a label.
    std::string caption;
    for (char c : text) caption += c == '&' ? std::string("&&") : std::string(1, c);
    LblPfad.Caption = caption;
    App().ProcessMessagesNowAndThen();
}

void ProgressForm::Run(text::FunctionRef<void()> work) {
    bool started = false, finished = false;
    OnCloseQuery = [&](bool& canClose) { canClose = finished; };
    OnPaint = [&] {
        if (started) return;
        started = true;
        // Whatever the work throws, the window must become closable again: shown in the error
        // box here, it would otherwise stay open for good.
        Dispatch(work);
        finished = true;
        Close();
    };
    App().Run(*this);
    if (!started) work();
}

}  // namespace ui
