// TQBGradient: a windowless two-colour gradient in ten geometric styles, optionally framed by a
// bevel and drawn once per size into an off-screen picture.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "ui/Controls.h"
#include "ui/Graphics.h"

// Stored values are the order of the names.
enum class TGradDirection : uint8_t { gdDownRight, gdUpLeft };
enum class TGradStyle : uint8_t {
    gsCornerTopLeft,
    gsCornerTopRight,
    gsCornerBottomRight,
    gsCornerBottomLeft,
    gsDiagonalRising,
    gsDiagonalFalling,
    gsEllipse,
    gsHorizontal,
    gsPyramid,
    gsVertical,
};
enum class TPanelBevel : uint8_t { bvNone, bvLowered, bvRaised };
// 1 to 10.
using TStepWidth = uint8_t;

class TQBGradient : public ui::GraphicControl {
public:
    TQBGradient(ui::Control* parent, const char* name);
    ~TQBGradient() override;

    // ---- properties: a setter given the current value does nothing; any other value drops
    // the buffered picture so that the next paint draws it anew.
    TStepWidth BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(TStepWidth value);
    TPanelBevel BevelStyle() const { return bevelStyle_; }
    void SetBevelStyle(TPanelBevel value);
    bool Buffered() const { return buffered_; }
    void SetBuffered(bool value);  // creates or frees BufferBitmap
    TGradDirection Direction() const { return direction_; }
    void SetDirection(TGradDirection value);
    ui::Color EndColor() const { return endColor_; }
    void SetEndColor(ui::Color value);
    ui::Color StartColor() const { return startColor_; }
    void SetStartColor(ui::Color value);
    TStepWidth StepWidth() const { return stepWidth_; }
    void SetStepWidth(TStepWidth value);  // 0 and values above 10 are refused
    TGradStyle Style() const { return style_; }
    void SetStyle(TGradStyle value);

    void Paint(ui::Canvas& canvas) override;
    // The answer to the background-erase message: handled (1), nothing drawn; the gradient
    // covers its whole box, so erasing first would only flicker.
    int EraseBackground() const { return 1; }

    void BuildColorTable();
    void DrawBevel(ui::Canvas& canvas, ui::Rect& rect);
    void DrawGradient(ui::Canvas& canvas, const ui::Rect& rect);

    // ---- inner state, readable for tests and the benchmark
    const std::array<ui::Color, 256>& ColorTable() const { return colorTable_; }
    const ui::OffscreenBitmap* BufferBitmap() const { return bufferBitmap_.get(); }
    int BufferWidth() const { return bufferWidth_; }
    int BufferHeight() const { return bufferHeight_; }

private:
    void Changed();

    TStepWidth bevelWidth_ = 1;
    TPanelBevel bevelStyle_ = TPanelBevel::bvNone;
    bool buffered_ = true;
    TGradDirection direction_ = TGradDirection::gdDownRight;
    ui::Color endColor_ = ui::clBlack;
    ui::Color startColor_ = ui::Rgb(0, 0, 255);
    TStepWidth stepWidth_ = 1;
    TGradStyle style_ = TGradStyle::gsVertical;

    std::array<ui::Color, 256> colorTable_{};
    std::unique_ptr<ui::OffscreenBitmap> bufferBitmap_;
    int bufferWidth_ = 0, bufferHeight_ = 0;
};
