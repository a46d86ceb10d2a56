// The effect label: setters and presets, measuring and fitting, the shifted copies of its text,
// bevel colours from the HLS model, the path shortener and the link.
#include "components/QBLabel.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "ResourceIds.h"
#include "platform/Platform.h"
#include "text/TextLines.h"
#include "ui/Application.h"
#include "platform/Transcript.h"

using ui::Canvas;
using ui::Rect;

// ---------------------------------------------------------------- colour conversion

namespace {

// Throws instead of clamping, so arguments must already be shares between 0 and 1. The text names
// the routine and the channel at fault.
void CheckUnit(const char* routine, const char* name, double value) {
    if (value < 0.0 || value > 1.0)
        throw EColorConv(std::string(routine) + ": 0 <= " + name + " value <= 1 required");
}

// For results, unlike CheckUnit: takes off the small overshoot that floating-point rounding can
// leave.
double Clip(double value) { return value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value; }

// Tolerance for treating two channel values as equal.
constexpr double kZero = 1e-8;

// With the default rounding mode halves go to the even neighbour: 0.5 becomes 127.5 and then 128.
int Round255(double unit) { return static_cast<int>(std::nearbyint(unit * 255.0)); }

}  // namespace

void RGB2HLS(double r, double g, double b, double& h, double& l, double& s) {
    CheckUnit("RGB2HLS", "Red", r);
    CheckUnit("RGB2HLS", "Green", g);
    CheckUnit("RGB2HLS", "Blue", b);
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    l = (max + min) / 2.0;
    const double delta = max - min;
    // Greys have no hue, so 0 stands in. This branch also takes black and white, for which the
    // saturation divisors below would be zero.
    if (std::fabs(delta) < kZero) {
        h = 0.0;
        s = 0.0;
    } else {
        s = l <= 0.5 ? delta / (max + min) : delta / (2.0 - max - min);
        // The hue is counted in sixths of the circle from the strongest channel: red at 0, green
        // at 2, blue at 4. For (1, 0.5, 0) this gives 0.5, and a hue of about 0.083 after the
        // division by 6.
        if (std::fabs(r - max) < kZero) h = (g - b) / delta;
        else if (std::fabs(g - max) < kZero) h = 2.0 + (b - r) / delta;
        else h = 4.0 + (r - g) / delta;
        h /= 6.0;
        // Red strongest with more blue than green gives a negative hue, which is wrapped round:
        // (1, 0, 0.5) goes from about -0.083 to 0.917.
        if (h < 0.0) h += 1.0;
    }
    h = Clip(h);
    l = Clip(l);
    s = Clip(s);
}

void HLS2RGB(double h, double l, double s, double& r, double& g, double& b) {
    CheckUnit("HLS2RGB", "Hue", h);
    CheckUnit("HLS2RGB", "Luminance", l);
    CheckUnit("HLS2RGB", "Saturation", s);
    // The corners of the colour hexagon: red, yellow, green, cyan, blue, magenta.
    static const double corners[6][3] = {{1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                         {-1, 1, 1},  {-1, -1, 1}, {1, -1, 1}};
    const double scaled = 6.0 * h;
    // Truncation is the floor here: the hue was checked to lie within 0 and 1.
    const int whole = static_cast<int>(scaled);
    // A hue of 1 gives whole = 6, which wraps to sector 0 and comes out as the same red as hue 0.
    const int sector = whole % 6;
    // Taken from whole, not from sector: at hue 1 the latter would leave a fraction of 6 instead
    // of 0.
    const double fraction = scaled - whole;
    double out[3];
    for (int c = 0; c < 3; ++c) {
        const double from = corners[sector][c], to = corners[(sector + 1) % 6][c];
        // Blends between two neighbouring corners, then scales by saturation, so v lies between -s
        // and s. At saturation 0 it is 0 and every channel becomes the luminance.
        const double v = (from + fraction * (to - from)) * s;
        // Up to half luminance the channel is scaled up from black, above that toward white. Pure
        // red at l = 0.25 gives (0.5, 0, 0), at l = 0.75 it gives (1, 0.5, 0.5).
        out[c] = Clip(l <= 0.5 ? l * (v + 1.0) : l + (1.0 - l) * v);
    }
    r = out[0];
    g = out[1];
    b = out[2];
}

// The two shades are found differently: the light one moves each channel toward 255 on its own,
// the dark one lowers the luminance and keeps hue and saturation. A factor of 1 leaves the colour
// as it is; 0 gives white or black.
void ColorShades(ui::Color color, double lightFactor, double darkFactor, ui::Color& light, ui::Color& dark) {
    const ui::Color rgb = ui::ColorToRgb(color);
    int channel[3];
    for (int c = 0; c < 3; ++c) channel[c] = static_cast<int>((rgb >> (8 * c)) & 0xFF);
    int lit[3];
    // The factor scales the distance to 255: channel 192 with factor 0.5 has 63 left, halved and
    // rounded to 32, which gives 223.
    for (int c = 0; c < 3; ++c)
        lit[c] = 255 - static_cast<int>(std::nearbyint((255 - channel[c]) * lightFactor));
    light = ui::Rgb(static_cast<uint8_t>(lit[0]), static_cast<uint8_t>(lit[1]), static_cast<uint8_t>(lit[2]));
    double h, l, s, r, g, b;
    RGB2HLS(channel[0] / 255.0, channel[1] / 255.0, channel[2] / 255.0, h, l, s);
    // The scaled luminance must stay between 0 and 1, or HLS2RGB throws.
    HLS2RGB(h, l * darkFactor, s, r, g, b);
    dark = ui::Rgb(static_cast<uint8_t>(Round255(r)), static_cast<uint8_t>(Round255(g)),
                   static_cast<uint8_t>(Round255(b)));
}

// Steps are tenths of the way to white or black: 0 changes nothing, 5 gives a factor of 0.5, and
// 10 goes all the way.
void GetBevelColors(ui::Color color, ui::Color& light, ui::Color& dark, int lightSteps, int darkSteps) {
    ColorShades(color, (10 - lightSteps) * 0.1, (10 - darkSteps) * 0.1, light, dark);
}

// ---------------------------------------------------------------- path shortener

std::string MinimizeName(const std::string& path, Canvas& canvas, int maxWidth) {
    // The caller must have set the font on the canvas already, since every width test here uses
    // it.
    if (canvas.TextExtent(path).X <= maxWidth) return path;
    // Drive: "C:" or a share "\\server\share"; then the folders; then the file name.
    size_t driveEnd = 0;
    if (path.size() >= 2 && path[1] == ':') {
        driveEnd = 2;
    } else if (path.rfind("\\\\", 0) == 0) {
        // For "\\srv\data\a\b.txt" the drive part is "\\srv\data". A share with nothing after it
        // counts as drive to its end, and the path then comes back unchanged below.
        const size_t server = path.find('\\', 2);
        driveEnd = server == std::string::npos ? path.size() : path.find('\\', server + 1);
        if (driveEnd == std::string::npos) driveEnd = path.size();
    }
    const std::string drive = path.substr(0, driveEnd);
    const size_t nameStart = path.find_last_of('\\');
    // Without a separator after the drive there are no folders to drop, so the path is returned
    // even if it is too wide.
    if (nameStart == std::string::npos || nameStart < driveEnd) return path;
    const std::string name = path.substr(nameStart + 1);
    std::vector<std::string> folders;
    size_t at = driveEnd;
    if (at < path.size() && path[at] == '\\') ++at;
    // Every search finds a separator, at the latest the one before the file name. After the last
    // folder, at lies past nameStart and the loop ends.
    while (at < nameStart) {
        const size_t end = path.find('\\', at);
        folders.push_back(path.substr(at, end - at));
        at = end + 1;
    }
    // Folders give way from the left, each time replaced by one "...".
    for (size_t drop = 1; drop <= folders.size(); ++drop) {
        std::string candidate = drive + "\\...\\";
        for (size_t i = drop; i < folders.size(); ++i) candidate += folders[i] + "\\";
        candidate += name;
        if (canvas.TextExtent(candidate).X <= maxWidth) return candidate;
    }
    if (folders.empty() && canvas.TextExtent(drive + "\\...\\" + name).X <= maxWidth)
        return drive + "\\...\\" + name;
    const std::string bare = "...\\" + name;
    if (canvas.TextExtent(bare).X <= maxWidth) return bare;
    // The last resort is returned without a width test; the file name itself is never cut.
    return name;
}

// ---------------------------------------------------------------- TQBLabel

TQBLabel::TQBLabel(ui::Control* parent, const char* name) : ui::GraphicControl(parent, name) {
    // Hovering therefore keeps the font colour until a preset or the setter chooses another.
    hoverFontColor_ = ControlFont.FontColor;
    fitWidth_ = Width;  // 0 here, so a fit is due at the first paint
    Width = 65;
    Height = 17;
    // The toolkit's clicks reach the label's own handling.
    ui::Control::OnClick = [this] { Click(); };
    // Each label registers the link cursor again, under the same number.
    ui::RegisterScreenCursor(crLinkHand, IDC_LINKHAND);
}

void TQBLabel::SetCaption(const std::string& text) {
    if (text == Caption) return;
    Caption = text;
    TextChanged();
}

void TQBLabel::SetFont(const ui::Font& font) {
    ControlFont = font;
    // Fonts are not compared first, so assigning an equal font also checks the face and fits
    // again.
    FontChanged();
}

void TQBLabel::SetAlignment(TAlignment value) {
    if (value == alignment_) return;
    alignment_ = value;
}

void TQBLabel::SetAutoFontSize(bool value) {
    if (value == autoFontSize_) return;
    autoFontSize_ = value;
    // The two modes exclude each other: one fits the box to the text, the other the text to the
    // box. SetAutoSize does the same the other way round.
    if (value) autoSize_ = false;
    Canvas& canvas = ui::ScreenCanvas();
    AdjustFontSize(canvas);
}

void TQBLabel::SetAutoSize(bool value) {
    if (value == autoSize_) return;
    autoSize_ = value;
    if (value) autoFontSize_ = false;
    AdjustBounds();
}

void TQBLabel::SetBevelStyle(TLabelBevel value) {
    if (value == bevelStyle_) return;
    bevelStyle_ = value;
    Custom();
}

void TQBLabel::SetBevelWidth(uint16_t value) {
    if (value == bevelWidth_) return;
    bevelWidth_ = value;
    AdjustBounds();
    Custom();
}

void TQBLabel::SetBorderWidth(uint16_t value) {
    if (value == borderWidth_) return;
    borderWidth_ = value;
    AdjustBounds();
}

void TQBLabel::SetColor(ui::Color value) {
    if (value == color_) return;
    color_ = value;
    Custom();
}

void TQBLabel::SetDirection(TTextDirection value) {
    if (value == direction_) return;
    // While loading, the direction is accepted whatever the face.
    if (value != TTextDirection::tdRight && !trueType_ && !loading_) return;  // raster faces cannot turn
    // Turned text is drawn on a single line, so wrapping goes off here, and SetWordWrap refuses
    // any change until the text runs to the right again.
    if (value != TTextDirection::tdRight && wordWrap_) wordWrap_ = false;
    direction_ = value;
    AdjustBounds();
}

void TQBLabel::SetHighlightColor(ui::Color value) {
    if (value == highlightColor_) return;
    highlightColor_ = value;
    Custom();
}

void TQBLabel::SetHighlightOffset(uint16_t value) {
    if (value == highlightOffset_) return;
    highlightOffset_ = value;
    // The offset counts in Extra() only while the highlight is shown; otherwise the size cannot
    // change.
    if (showHighlight_) AdjustBounds();
    Custom();
}

void TQBLabel::SetHighlightPos(THighLightPos value) {
    if (value == highlightPos_) return;
    highlightPos_ = value;
    Custom();
}

void TQBLabel::SetHoverColor(ui::Color value) {
    if (value == hoverColor_) return;
    hoverColor_ = value;
    Custom();
}

void TQBLabel::SetHoverFontColor(ui::Color value) {
    if (value == hoverFontColor_) return;
    hoverFontColor_ = value;
    Custom();
}

void TQBLabel::SetLayout(TTextLayout value) {
    if (value == layout_) return;
    layout_ = value;
    Custom();
}

void TQBLabel::SetMaxFontSize(uint16_t value) {
    if (value == maxFontSize_) return;
    maxFontSize_ = value;
    // Only a font above the new limit is cut at once. Raising the limit leaves the size alone
    // until the next fit.
    if (autoFontSize_ && ui::FontPoints(ControlFont) > maxFontSize_) AdjustFontSize(ui::ScreenCanvas());
}

void TQBLabel::SetShadowColor(ui::Color value) {
    if (value == shadowColor_) return;
    shadowColor_ = value;
    Custom();
}

void TQBLabel::SetShadowOffset(uint16_t value) {
    if (value == shadowOffset_) return;
    shadowOffset_ = value;
    if (showShadow_) AdjustBounds();
    Custom();
}

void TQBLabel::SetShortenFilenames(bool value) {
    if (value == shortenFilenames_) return;
    shortenFilenames_ = value;
    Custom();
}

void TQBLabel::SetShowAccelChar(bool value) {
    if (value == showAccelChar_) return;
    showAccelChar_ = value;
    Custom();
}

void TQBLabel::SetShowHighlight(bool value) {
    if (value == showHighlight_) return;
    showHighlight_ = value;
    AdjustBounds();
    Custom();
}

void TQBLabel::SetShowShadow(bool value) {
    if (value == showShadow_) return;
    showShadow_ = value;
    AdjustBounds();
    Custom();
}

void TQBLabel::SetTransparent(bool value) {
    if (value == transparent_) return;
    transparent_ = value;
    Custom();
}

void TQBLabel::SetUnderlineOnEnter(bool value) {
    if (value == underlineOnEnter_) return;
    underlineOnEnter_ = value;
    Custom();
}

void TQBLabel::SetWordWrap(bool value) {
    if (value == wordWrap_ || direction_ != TTextDirection::tdRight) return;
    wordWrap_ = value;
    AdjustBounds();
}

void TQBLabel::SetStyle(TLabelStyle value) {
    if (value == style_) return;
    style_ = value;
    // Presets write the fields directly, so the bounds are adjusted once, after the whole set is
    // in place. Fields that a preset does not name keep their values: shortenFilenames_, switched
    // on by lsPath, stays on under a later preset.
    switch (value) {
        case TLabelStyle::ls3DText:
            bevelStyle_ = TLabelBevel::bvNone;
            bevelWidth_ = 1;
            color_ = ui::clBtnFace;
            highlightColor_ = ui::clBtnHighlight;
            highlightOffset_ = 1;
            highlightPos_ = THighLightPos::hpTopLeft;
            linkActive_ = false;
            shadowColor_ = ui::clBtnShadow;
            shadowOffset_ = 1;
            showHighlight_ = true;
            showShadow_ = true;
            break;
        case TLabelStyle::lsLink:
            bevelStyle_ = TLabelBevel::bvNone;
            bevelWidth_ = 1;
            ControlFont.FontColor = ui::clNavy;
            // With equal colours Paint sees no hover background, so a hovered link changes only
            // its font colour and underline.
            hoverColor_ = color_;
            hoverFontColor_ = ui::clBlue;
            linkActive_ = true;
            linkType_ = TLinkType::ltWWW;
            // An "&" inside an address is then drawn as it is rather than marking an access
            // letter.
            showAccelChar_ = false;
            showHighlight_ = false;
            showShadow_ = false;
            underlineOnEnter_ = true;
            break;
        case TLabelStyle::lsPath:
            linkActive_ = false;
            shortenFilenames_ = true;
            showAccelChar_ = false;
            showHighlight_ = false;
            showShadow_ = false;
            break;
        case TLabelStyle::lsWindow:
            bevelStyle_ = TLabelBevel::bvSingle;
            bevelWidth_ = 1;
            borderWidth_ = 2;
            color_ = ui::clWindow;
            ControlFont.FontColor = ui::clWindowText;
            layout_ = TTextLayout::tlCenter;
            linkActive_ = false;
            showHighlight_ = false;
            showShadow_ = false;
            break;
        case TLabelStyle::lsCustom: break;
    }
    AdjustBounds();
}

void TQBLabel::Loaded() {
    // AdjustBounds returns at once while this flag is set, so it must be cleared before the call.
    loading_ = false;
    AdjustBounds();
}

// ---------------------------------------------------------------- notifications and the link

void TQBLabel::MouseEnter() {
    // The test on hover_ keeps a repeated enter from saving the link cursor as the one to restore.
    if (!hover_ && linkActive_ && Enabled) {
        hover_ = true;
        savedCursor_ = Cursor;
        Cursor = crLinkHand;
    }
    // The handler is called for any label, link or not.
    if (OnMouseEnter) OnMouseEnter();
}

void TQBLabel::MouseLeave() {
    if (hover_ && linkActive_ && Enabled) {
        hover_ = false;
        Cursor = savedCursor_;
    }
    if (OnMouseExit) OnMouseExit();
}

std::string TQBLabel::LinkAddress() const {
    // An empty result means there is nothing to follow; Click relies on that.
    if (!Enabled || !linkActive_ || linkType_ == TLinkType::ltNone || linkedAdress_.empty()) return "";
    switch (linkType_) {
        case TLinkType::ltEMail: return "mailto:" + linkedAdress_;
        case TLinkType::ltNews: return "news:" + linkedAdress_;
        // Web addresses are passed on as typed, with no scheme put in front.
        default: return linkedAdress_;
    }
}

void TQBLabel::Click() {
    // The label's own handler runs before the link is looked at, so it can still change the
    // address or prevent the jump by disabling the label.
    if (OnClick) OnClick();
    if (!LinkAddress().empty()) DoExecuteLink();
}

void TQBLabel::DoExecuteLink() {
    // Read before the handler runs, so a change made there affects only the next click.
    const std::string address = LinkAddress();
    if (OnExecuteLink) OnExecuteLink();
    // A link that cannot be opened is passed over.
    try {
        // With no current platform nothing is opened, though OnExecuteLink has been called.
        if (platform::HasCurrent()) platform::Current().Shell().OpenDocument(address, "", "");
    } catch (...) {
        platform::NoteCaughtError("Verweis");
    }
}

bool TQBLabel::DialogChar(char key) {
    // A focus control that has left the form since is forgotten, as its removal notice would.
    if (focusControl_ && OwnerForm()) {
        // The pointer is only compared with the form's list here; it is not followed until it has
        // been found there.
        const auto all = OwnerForm()->AllControls();
        if (std::find(all.begin(), all.end(), focusControl_) == all.end()) focusControl_ = nullptr;
    }
    if (!focusControl_ || !Enabled || !showAccelChar_) return false;
    const char letter = text::AccessLetter(Caption);
    // Only a to z are folded, so "&Name" answers to both n and N, while letters outside that range
    // must match exactly.
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (letter == 0 || upper(letter) != upper(key)) return false;
    if (!focusControl_->CanFocus() || !focusControl_->Showing() || !focusControl_->Enabled) return false;
    if (ui::Form* form = focusControl_->OwnerForm()) form->ActiveControl = focusControl_;
    return true;
}

void TQBLabel::FontChanged() {
    // AdjustFontSize sets this flag while it works on the font, which keeps a notice arriving
    // meanwhile from starting another fit.
    if (fitting_) return;
    // Kept for SetDirection, which lets only such faces turn.
    trueType_ = IsTrueTypeFont();
    if (autoSize_) AdjustBounds();
    if (autoFontSize_) AdjustFontSize(ui::ScreenCanvas());
}

void TQBLabel::TextChanged() {
    // Recorded first, so that Paint does not take the same caption for a new one.
    noticedCaption_ = Caption;
    if (autoSize_) AdjustBounds();
    if (autoFontSize_) AdjustFontSize(ui::ScreenCanvas());
}

// ---------------------------------------------------------------- measuring

std::string TQBLabel::GetLabelText(Canvas& canvas) {
    if (!shortenFilenames_) return Caption;
    return MinimizeName(Caption, canvas, Width - 10);
}

Rect TQBLabel::Measure(Canvas& canvas, const std::string& text, const Rect& start) {
    std::string measured = text;
    // Text that would show nothing is measured as a blank instead, so an empty label keeps the
    // height of a line.
    if (measured.empty() || (showAccelChar_ && measured == "&")) measured += ' ';
    // Measured as it is drawn: without the access letter rule when "&" is shown as it is, or
    // the box would lose a character's width and clip the end of the text.
    const unsigned flags = ui::DT_EXPANDTABS_ | (wordWrap_ ? ui::DT_WORDBREAK_ : 0u) |
                           (showAccelChar_ ? 0u : ui::DT_NOPREFIX_);
    return canvas.MeasureText(measured, start, flags);
}

Rect TQBLabel::CalcTextRect() {
    Canvas& canvas = ui::ScreenCanvas();
    // The font has to be set before GetLabelText, because shortening a path measures with it.
    canvas.TextFont = ControlFont;
    return Measure(canvas, GetLabelText(canvas), Rect{0, 0, Width, Height});
}

void TQBLabel::PrepareText(Canvas& canvas, std::string& text, Rect& rect) {
    text = GetLabelText(canvas);
    rect = Rect{0, 0, Width, Height};
    // For text running down or up the rectangle stays the full box; DrawLabel then takes the
    // text's size from TextExtent.
    if (direction_ == TTextDirection::tdRight || direction_ == TTextDirection::tdLeft)
        rect = Measure(canvas, text, rect);
}

// The room needed besides the text, the same for width and height. The lsWindow preset has a bevel
// of 1, the inner line of bvSingle and a border of 2: 2 + 1 + 4 = 7 pixels.
int TQBLabel::Extra() const {
    return (showHighlight_ ? highlightOffset_ : 0) + (showShadow_ ? shadowOffset_ : 0) +
           (bevelStyle_ != TLabelBevel::bvNone ? 2 * bevelWidth_ : 0) +
           (bevelStyle_ == TLabelBevel::bvSingle ? 1 : 0) + 2 * borderWidth_;
}

void TQBLabel::AdjustBounds() {
    if (loading_ || !autoSize_) return;
    const Rect text = CalcTextRect();
    int width = text.Width() + Extra();
    int height = text.Height() + Extra();
    // The text was measured upright, so its length becomes the height when it runs down or up.
    // Extra() is equal on both axes and can be added before the swap.
    if (direction_ == TTextDirection::tdDown || direction_ == TTextDirection::tdUp) std::swap(width, height);
    Width = width;
    Height = height;
}

// Looks for the point size at which the text fills the width, trying sizes on the canvas font and
// storing only the result. Height plays no part in the choice.
void TQBLabel::AdjustFontSize(Canvas& canvas) {
    if (fitting_) return;
    fitting_ = true;
    canvas.TextFont = ControlFont;
    // Shortened once, with the font as it is at the start; the trial sizes all measure this same
    // text.
    const std::string text = GetLabelText(canvas);
    const int space = Width - Extra();
    // The measuring rectangle carries over from one measurement to the next.
    Rect rect{0, 0, Width, Height};
    auto measure = [&] {
        rect = Measure(canvas, text, rect);
        return rect.Width();
    };
    int width = measure();
    if (width != space) {
        int size = ui::FontPoints(ControlFont);
        ui::SetFontPoints(canvas.TextFont, size);
        // A font over the limit is set to the limit without measuring whether it then fits.
        if (size > maxFontSize_) {
            ui::SetFontPoints(canvas.TextFont, maxFontSize_);
        } else if (space < width) {
            // Shrinking stops at 6 points even if the text is still too wide, and a font already
            // that small is left alone.
            while (width > space && size > 6) {
                ui::SetFontPoints(canvas.TextFont, --size);
                width = measure();
            }
        } else {
            // With room for 100 and widths of 97 at 11 points and 104 at 12, the loop stops at 12
            // and goes back to 11. An exact fit is kept.
            while (size < maxFontSize_) {
                ui::SetFontPoints(canvas.TextFont, ++size);
                width = measure();
                if (width >= space) {
                    // One step too far would cut the text off: take it back.
                    if (width > space) ui::SetFontPoints(canvas.TextFont, --size);
                    break;
                }
            }
        }
        // Only the height is taken over; colour and the other attributes of the font are
        // untouched.
        ControlFont.Height = canvas.TextFont.Height;
    }
    fitting_ = false;
}

bool TQBLabel::IsTrueTypeFont() { return ui::ScreenCanvas().IsTrueType(ControlFont); }

// ---------------------------------------------------------------- drawing

void TQBLabel::TextOutAngle(Canvas& canvas, int x, int y, const std::string& text, int angle) {
    const int previous = canvas.TextFont.Escapement;
    // The escapement counts tenths of a degree, anticlockwise. The old value is put back
    // afterwards so that later text on this canvas is not turned.
    canvas.TextFont.Escapement = angle * 10;
    canvas.TextOut(x, y, text);
    canvas.TextFont.Escapement = previous;
}

void TQBLabel::DoDrawText(Canvas& canvas, const std::string& text, const Rect& rect,
                          TTextDirection direction, unsigned format) {
    if (direction == TTextDirection::tdRight) {
        canvas.DrawText(text, rect, format);
        return;
    }
    // Turned text has no line breaks and draws "&" as it is.
    const ui::Point extent = canvas.TextExtent(text);
    // The text turns about its starting point, so that point moves to another corner of the area.
    // For an extent of 60 by 13 at (5, 5), tdLeft starts at (65, 18), tdDown at (18, 5) and upward
    // text at (5, 65).
    switch (direction) {
        case TTextDirection::tdLeft:
            TextOutAngle(canvas, rect.Left + extent.X, rect.Top + extent.Y, text, 180);
            break;
        case TTextDirection::tdDown: TextOutAngle(canvas, rect.Left + extent.Y, rect.Top, text, 270); break;
        default: TextOutAngle(canvas, rect.Left, rect.Top + extent.X, text, 90); break;
    }
}

namespace {

void Shift(Rect& r, int dx, int dy) {
    r.Left += dx;
    r.Right += dx;
    r.Top += dy;
    r.Bottom += dy;
}

// Works on a copy, so the highlight and shadow are placed without moving the text's own rectangle.
Rect Shifted(Rect r, int dx, int dy) {
    Shift(r, dx, dy);
    return r;
}

}  // namespace

void TQBLabel::DrawLabel(Canvas& canvas, const Rect& client, unsigned format) {
    (void)client;
    // The same rule as in Measure, so the text is drawn with the width it was measured with.
    if (!showAccelChar_) format |= ui::DT_NOPREFIX_;
    canvas.TextFont = ControlFont;
    std::string text;
    Rect r;
    PrepareText(canvas, text, r);

    // In every direction w is the length along the text and h its line height; the placement below
    // depends on that.
    const bool across = direction_ == TTextDirection::tdRight || direction_ == TTextDirection::tdLeft;
    int w, h;
    if (across) {
        w = r.Width();
        h = r.Height();
    } else {
        const ui::Point extent = canvas.TextExtent(text);
        w = extent.X;
        h = extent.Y;
    }
    // A shift given as (across, turned): the turned directions move along the other axis.
    auto shift = [&](int ax, int ay, int tx, int ty) { across ? Shift(r, ax, ay) : Shift(r, tx, ty); };
    // True when reading starts at the left or top edge. In the other two directions the start lies
    // at the far edge, so the tests below swap the meaning of left and right, and of top and
    // bottom.
    const bool forward = direction_ == TTextDirection::tdRight || direction_ == TTextDirection::tdDown;
    const int bw = bevelWidth_, border = borderWidth_;

    if (bevelStyle_ != TLabelBevel::bvNone) {
        // With tlCenter the bevel shifts only along the text. The other axis is centred further
        // down from the full size, and a bevel added here would push it off the middle.
        if (layout_ == TTextLayout::tlCenter) shift(bw, 0, 0, bw);
        else shift(bw, bw, bw, bw);
    }
    if (bevelStyle_ == TLabelBevel::bvSingle) {
        if (layout_ == TTextLayout::tlCenter) shift(1, 0, 0, 1);
        else shift(1, 1, 1, 1);
    }
    if ((alignment_ == TAlignment::taLeftJustify && forward) ||
        (alignment_ == TAlignment::taRightJustify && !forward))
        shift(border, 0, 0, border);
    // Pushes the text to the far edge: with Width 100, w 40 and a border of 3, the shift is 100 -
    // 40 - 2 - 3 = 55.
    if ((alignment_ == TAlignment::taLeftJustify && !forward) ||
        (alignment_ == TAlignment::taRightJustify && forward))
        shift(Width - w - 2 - border, 0, 0, Height - w - 2 - border);
    if (alignment_ == TAlignment::taCenter) shift((Width - w) / 2, 0, 0, (Height - w) / 2);
    // For turned text the layout acts sideways. Text running down has its upper side to the right,
    // so tlTop places it at the right edge.
    if ((layout_ == TTextLayout::tlTop && forward) || (layout_ == TTextLayout::tlBottom && !forward))
        shift(0, border, Width - h - 2 - border, 0);
    if ((layout_ == TTextLayout::tlTop && !forward) || (layout_ == TTextLayout::tlBottom && forward))
        shift(0, Height - h - border, border, 0);
    if (layout_ == TTextLayout::tlCenter) shift(0, (Height - h) / 2, (Width - h) / 2, 0);

    const int ho = highlightOffset_, so = shadowOffset_;
    // Makes room for the copies. A highlight at the top left lies ho to the left and above, so the
    // text moves right, and down when it sits at the top; the shadow is treated in mirror image.
    // Shift is used, not shift, because the copies are offset along the screen axes whatever way
    // the text runs.
    if (showHighlight_) {
        if (highlightPos_ == THighLightPos::hpTopLeft) Shift(r, ho, 0);
        else if (alignment_ == TAlignment::taRightJustify) Shift(r, -ho, 0);
        if (layout_ == TTextLayout::tlTop) Shift(r, 0, ho);
    }
    if (showShadow_) {
        if (highlightPos_ == THighLightPos::hpTopRight) Shift(r, so, 0);
        else if (alignment_ == TAlignment::taRightJustify) Shift(r, -so, 0);
        if (layout_ == TTextLayout::tlBottom) Shift(r, 0, -so);
    }
    // Wrapped lines must end before the border on the far side as well.
    if (borderWidth_ > 0 && wordWrap_) r.Right -= 2 * borderWidth_;

    if (!Enabled) {
        // The engraved look, and nothing else.
        canvas.TextFont.FontColor = ui::clBtnHighlight;
        // The light copy goes down first, one pixel lower and to the right, so that the dark text
        // covers all but its edge.
        DoDrawText(canvas, text, Shifted(r, 1, 1), direction_, format);
        canvas.TextFont.FontColor = ui::clBtnShadow;
        DoDrawText(canvas, text, r, direction_, format);
        return;
    }
    const bool topLeft = highlightPos_ == THighLightPos::hpTopLeft;
    // Highlight and shadow come before the text, which has to lie on top of both.
    if (showHighlight_) {
        canvas.TextFont.FontColor = highlightColor_;
        DoDrawText(canvas, text, Shifted(r, topLeft ? -ho : ho, -ho), direction_, format);
    }
    if (showShadow_) {
        canvas.TextFont.FontColor = shadowColor_;
        DoDrawText(canvas, text, Shifted(r, topLeft ? so : -so, so), direction_, format);
    }
    // Drops the colours set for the copies. Hover colour and underline are put on the canvas font
    // only, so ControlFont stays as it was when the pointer leaves.
    canvas.TextFont = ControlFont;
    if (linkActive_ && hover_) {
        canvas.TextFont.FontColor = hoverFontColor_;
        if (underlineOnEnter_) canvas.TextFont.Underline = true;
    }
    DoDrawText(canvas, text, r, direction_, format);
}

void TQBLabel::DrawBevel(Canvas& canvas, const Rect& client) {
    ui::Color light, dark;
    GetBevelColors(color_, light, dark);
    const int l = client.Left, t = client.Top, r = client.Right, b = client.Bottom, n = bevelWidth_;
    auto polyline = [&](int x1, int y1, int x2, int y2, int x3, int y3) {
        canvas.Line(x1, y1, x2, y2);
        canvas.Line(x2, y2, x3, y3);
    };
    canvas.PenWidth = 1;
    canvas.PenColor = bevelStyle_ == TLabelBevel::bvFrame    ? ui::clWindowFrame
                      : bevelStyle_ == TLabelBevel::bvRaised ? light
                                                             : dark;
    // Top and left sides, one pixel further in each time. Lowered and single bevels get the dark
    // shade here and the light one below; a raised bevel has them the other way round.
    for (int i = 1; i <= n; ++i) polyline(r - i, t + i - 1, l + i - 1, t + i - 1, l + i - 1, b - i);
    if (bevelStyle_ == TLabelBevel::bvSingle) {
        canvas.PenColor = ui::clBlack;
        // One more line inside the bevel, the extra pixel counted in Extra(). With a bevel of 1 on
        // a 100 by 20 label it runs from (98, 1) over (1, 1) to (1, 18).
        polyline(r - n - 1, t + n, l + n, t + n, l + n, b - n - 1);
    }
    canvas.PenColor = bevelStyle_ == TLabelBevel::bvFrame    ? ui::clWindowFrame
                      : bevelStyle_ == TLabelBevel::bvRaised ? dark
                                                             : light;
    for (int i = 1; i <= n; ++i) polyline(l + i - 1, b - i, r - i, b - i, r - i, t + i - 1);
    if (bevelStyle_ == TLabelBevel::bvSingle) {
        canvas.PenColor = ui::clSilver;
        polyline(l + n, b - n - 1, r - n - 1, b - n - 1, r - n - 1, t + n);
    }
}

void TQBLabel::Paint(Canvas& canvas) {
    // Catches a caption that was assigned to the field without SetCaption.
    if (Caption != noticedCaption_) TextChanged();
    // A new width is noticed only here, and noted before fitting so that one change leads to one
    // fit.
    if (autoFontSize_ && Width != fitWidth_) {
        fitWidth_ = Width;
        AdjustFontSize(canvas);
    }
    const Rect client{0, 0, Width, Height};
    const bool hoverBack = hover_ && hoverColor_ != color_;
    // A hover background is painted even on a transparent label.
    if (!transparent_ || hoverBack) {
        canvas.BrushClear = false;
        canvas.BrushColor = hoverBack ? hoverColor_ : color_;
        canvas.FillRect(client);
    }
    // Set after the fill, so that text is drawn without a background box of its own and the
    // shifted copies do not blot each other out.
    canvas.BrushClear = true;
    unsigned format = ui::DT_EXPANDTABS_ | (wordWrap_ ? ui::DT_WORDBREAK_ : 0u);
    if (alignment_ == TAlignment::taRightJustify) format |= ui::DT_RIGHT_;
    if (alignment_ == TAlignment::taCenter) format |= ui::DT_CENTER_;
    DrawLabel(canvas, client, format);
    // Drawn last, so the frame stays whole where text reaches the edge.
    if (bevelStyle_ != TLabelBevel::bvNone) DrawBevel(canvas, client);
}
