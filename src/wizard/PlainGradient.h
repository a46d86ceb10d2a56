// Stand-in for the gradient background: keeps the gradient's colours and fills its box with the
// end colour until the drawn gradient takes its place.
#pragma once

#include "ui/Controls.h"
#include "ui/Graphics.h"

namespace wizard {

class PlainGradient : public ui::GraphicControl {
public:
    using ui::GraphicControl::GraphicControl;
    ui::Color StartColor = ui::clWhite;
    ui::Color EndColor = ui::clBtnFace;

    void Paint(ui::Canvas& canvas) override {
        canvas.BrushColor = ui::ColorToRgb(EndColor);
        canvas.BrushClear = false;
        canvas.FillRect(ui::Rect{0, 0, Width, Height});
    }
};

}  // namespace wizard
