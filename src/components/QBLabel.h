// TQBLabel: a windowless caption with highlight and shadow copies, bevel, turned text, fitting
// to its text or of its font to its width, shortened paths and link behaviour; and the HLS
// colour conversions its bevel colours come from.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/PlatformError.h"
#include "ui/Controls.h"
#include "ui/Graphics.h"

// Stored values are the order of the names.
enum class TLabelBevel : uint8_t { bvFrame, bvLowered, bvNone, bvRaised, bvSingle };
enum class TTextDirection : uint8_t { tdRight, tdLeft, tdDown, tdUp };
enum class THighLightPos : uint8_t { hpTopLeft, hpTopRight };
enum class TLinkType : uint8_t { ltEMail, ltNews, ltNone, ltWWW };
enum class TLabelStyle : uint8_t { ls3DText, lsCustom, lsLink, lsPath, lsWindow };
enum class TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };
enum class TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

// A colour component outside 0..1.
class EColorConv : public platform::Error {
public:
    using platform::Error::Error;
};

// The HLS colour model, every component 0..1; hue 0 red, 1/3 green, 2/3 blue. Inputs outside
// 0..1 raise EColorConv; outputs are clipped to 0..1.
void RGB2HLS(double r, double g, double b, double& h, double& l, double& s);
void HLS2RGB(double h, double l, double s, double& r, double& g, double& b);
// light: each channel moved toward white by (255 - x) * lightFactor; dark: the luminance scaled
// by darkFactor.
void ColorShades(ui::Color color, double lightFactor, double darkFactor, ui::Color& light, ui::Color& dark);
void GetBevelColors(ui::Color color, ui::Color& light, ui::Color& dark, int lightSteps = 5, int darkSteps = 4);

// Shortens a path to maxWidth as measured on canvas: folders after the drive give way to "..."
// from the left, then the drive, so the file name stays as long as anything does.
std::string MinimizeName(const std::string& path, ui::Canvas& canvas, int maxWidth);

// Screen cursor numbers; the link cursor is a pointing hand of our own.
constexpr int crDefault = 0;
constexpr int crLinkHand = -30;

class TQBLabel : public ui::GraphicControl {
public:
    TQBLabel(ui::Control* parent, const char* name);

    // The text. Assigning it directly is noticed at the next paint; SetCaption notices at once.
    ui::AccessInfo Access() const override { return {ui::AccessRole::Text, ui::SpokenCaption(Caption), {}}; }
    std::string Caption;
    void SetCaption(const std::string& text);
    // The font: set it through SetFont so that the label re-measures and learns the face.
    void SetFont(const ui::Font& font);
    // The screen cursor over the label (crDefault, crLinkHand while hovering a link).
    int Cursor = crDefault;

    // ---- properties; every setter but that of FocusControl ignores the current value
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    bool AutoFontSize() const { return autoFontSize_; }
    void SetAutoFontSize(bool value);  // switches AutoSize off
    bool AutoSize() const { return autoSize_; }
    virtual void SetAutoSize(bool value);  // switches AutoFontSize off
    TLabelBevel BevelStyle() const { return bevelStyle_; }
    void SetBevelStyle(TLabelBevel value);
    uint16_t BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(uint16_t value);
    uint16_t BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(uint16_t value);
    ui::Color Color() const { return color_; }
    void SetColor(ui::Color value);
    TTextDirection Direction() const { return direction_; }
    void SetDirection(TTextDirection value);  // turned text only with a TrueType face
    ui::Control* FocusControl() const { return focusControl_; }
    void SetFocusControl(ui::Control* value) { focusControl_ = value; }
    ui::Color HighlightColor() const { return highlightColor_; }
    void SetHighlightColor(ui::Color value);
    uint16_t HighlightOffset() const { return highlightOffset_; }
    void SetHighlightOffset(uint16_t value);
    THighLightPos HighlightPos() const { return highlightPos_; }
    void SetHighlightPos(THighLightPos value);
    ui::Color HoverColor() const { return hoverColor_; }
    void SetHoverColor(ui::Color value);
    ui::Color HoverFontColor() const { return hoverFontColor_; }
    void SetHoverFontColor(ui::Color value);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout value);
    bool LinkActive() const { return linkActive_; }
    void SetLinkActive(bool value) { linkActive_ = value; }
    const std::string& LinkedAdress() const { return linkedAdress_; }
    void SetLinkedAdress(const std::string& value) { linkedAdress_ = value; }
    TLinkType LinkType() const { return linkType_; }
    void SetLinkType(TLinkType value) { linkType_ = value; }
    uint16_t MaxFontSize() const { return maxFontSize_; }
    void SetMaxFontSize(uint16_t value);
    ui::Color ShadowColor() const { return shadowColor_; }
    void SetShadowColor(ui::Color value);
    uint16_t ShadowOffset() const { return shadowOffset_; }
    void SetShadowOffset(uint16_t value);
    bool ShortenFilenames() const { return shortenFilenames_; }
    void SetShortenFilenames(bool value);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool value);
    bool ShowHighlight() const { return showHighlight_; }
    void SetShowHighlight(bool value);
    bool ShowShadow() const { return showShadow_; }
    void SetShowShadow(bool value);
    TLabelStyle Style() const { return style_; }
    void SetStyle(TLabelStyle value);  // applies the preset
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    bool UnderlineOnEnter() const { return underlineOnEnter_; }
    void SetUnderlineOnEnter(bool value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);  // only with tdRight

    // The label keeps its click event itself: it fires first, then the link opens.
    std::function<void()> OnClick;
    std::function<void()> OnExecuteLink;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseExit;

    // ---- reading from a form: bounds wait and any direction is taken until Loaded
    void BeginLoading() { loading_ = true; }
    void Loaded();

    // ---- platform notifications
    void MouseEnter() override;
    void MouseLeave() override;
    int ScreenCursor() const override { return Cursor; }
    void Click();
    // The caption's access key: focuses FocusControl and answers true when it is this label's.
    bool DialogChar(char key) override;
    void FontChanged();
    void TextChanged();
    bool Hovering() const { return hover_; }
    bool TrueTypeFont() const { return trueType_; }
    // The address a click opens ("" when a click opens nothing).
    std::string LinkAddress() const;

    // ---- drawing and measuring
    void Paint(ui::Canvas& canvas) override;
    virtual std::string GetLabelText(ui::Canvas& canvas);
    ui::Rect CalcTextRect();
    // The text to draw and its rectangle (measured for tdRight and tdLeft, else the client).
    void PrepareText(ui::Canvas& canvas, std::string& text, ui::Rect& rect);
    void AdjustBounds();
    void AdjustFontSize(ui::Canvas& canvas);
    void DrawLabel(ui::Canvas& canvas, const ui::Rect& client, unsigned format);
    void DoDrawText(ui::Canvas& canvas, const std::string& text, const ui::Rect& rect,
                    TTextDirection direction, unsigned format);
    static void TextOutAngle(ui::Canvas& canvas, int x, int y, const std::string& text, int angle);
    bool IsTrueTypeFont();
    void DrawBevel(ui::Canvas& canvas, const ui::Rect& client);

protected:
    virtual void DoExecuteLink();

private:
    // The room that highlight, shadow, bevel and border take from the text.
    int Extra() const;
    void Custom() { style_ = TLabelStyle::lsCustom; }
    ui::Rect Measure(ui::Canvas& canvas, const std::string& text, const ui::Rect& start);

    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool autoFontSize_ = false;
    bool autoSize_ = true;
    TLabelBevel bevelStyle_ = TLabelBevel::bvNone;
    uint16_t bevelWidth_ = 1;
    uint16_t borderWidth_ = 0;
    ui::Color color_ = ui::clBtnFace;
    TTextDirection direction_ = TTextDirection::tdRight;
    ui::Control* focusControl_ = nullptr;
    ui::Color highlightColor_ = ui::clBtnHighlight;
    uint16_t highlightOffset_ = 1;
    THighLightPos highlightPos_ = THighLightPos::hpTopLeft;
    ui::Color hoverColor_ = ui::clBtnFace;
    ui::Color hoverFontColor_;
    TTextLayout layout_ = TTextLayout::tlTop;
    bool linkActive_ = false;
    std::string linkedAdress_ = "http://www.example.org/";
    TLinkType linkType_ = TLinkType::ltWWW;
    uint16_t maxFontSize_ = 72;
    ui::Color shadowColor_ = ui::clBtnShadow;
    uint16_t shadowOffset_ = 1;
    bool shortenFilenames_ = false;
    bool showAccelChar_ = true;
    bool showHighlight_ = false;
    bool showShadow_ = false;
    TLabelStyle style_ = TLabelStyle::lsCustom;
    bool transparent_ = false;
    bool underlineOnEnter_ = true;
    bool wordWrap_ = false;

    bool hover_ = false;
    int savedCursor_ = crDefault;
    int fitWidth_ = 0;  // the width at the last font fit
    bool fitting_ = false;
    bool trueType_ = false;
    bool loading_ = false;
    std::string noticedCaption_;
};
