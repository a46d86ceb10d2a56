// Colours, the BMP decoder, and the painting of pictures and labels on the recording canvas.
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ResourceIds.h"
#include "platform/sim/SimMachine.h"
#include "ui/Application.h"
#include "ui/Controls.h"
#include "ui/Graphics.h"
#include "ui/headless/HeadlessBackend.h"
#include "ui/headless/RecordingCanvas.h"

using testing::ElementsAre;
using ui::Bitmap;
using ui::Color;
using ui::Rgb;
using ui::headless::RecordingCanvas;

namespace {

// Tests colour conversion, BMP decoding and the painting of images and labels by comparing text:
// PixelText writes pixels as hex words, and the recording canvas writes its drawing calls as
// lines. Pictures come from fixture files or from SmallPicture, and malformed ones are made by
// patching header fields of a good file with Put16 and Put32. Painting goes through
// ui::PaintWindowless, called on a parent panel, so positions in the expected lines include the
// child's own place. Loading from disk runs on a simulated machine, built-in pictures on the
// installed backend.
std::string Fixture(const std::string& name) {
    // Binary mode, because text mode may change line-end bytes inside the picture.
    std::ifstream in(std::string(SETUP_TEST_DATA) + "/ui/" + name, std::ios::binary);
    // A missing file is reported here, but the function goes on and returns an empty string.
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Pixels as "RRGGBB" words, rows top-down, for comparison with an independent decoder's output.
std::string PixelText(const Bitmap& b) {
    std::string out;
    for (Color c : b.Pixels) {
        char hex[8];
        // A Color keeps red in its lowest byte, the reverse of the text: 0x0000FF gives FF0000.
        // The masks hold each part to two digits, so six digits and the NUL fit in hex.
        std::snprintf(hex, sizeof hex, "%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        out += (out.empty() ? "" : " ") + std::string(hex);
    }
    return out;
}

// Overwrites four bytes, lowest first, as BMP headers store numbers: 0x7C00 becomes 00 7C 00 00.
// The string must reach at least to at + 3, since operator[] does not check.
void Put32(std::string& d, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = static_cast<char>(v >> (8 * i));
}

void Put16(std::string& d, size_t at, uint16_t v) {
    d[at] = static_cast<char>(v);
    d[at + 1] = static_cast<char>(v >> 8);
}

// The 18 pixels of the 6 x 3 fixtures, top row first, in the format of PixelText.
const char* const kColours18 =
    "FF0000 00FF00 0000FF FFFFFF 000000 FFFF00 00FFFF FF00FF 808080 FF8000 0A141E 28323C "
    "46505A C86432 05C805 5A00A0 214263 FAF0E6";

TEST(UiDecodeBmp, ReadsEveryUncompressedDepth) {
    // Written by another tool; the expected pixels are that tool's reading of them.
    const struct {
        const char* file;
        // BMP rows are filled up to a multiple of four bytes, and these widths make most files
        // need it: six 24-bit pixels take 18 bytes stored as 20, nine 1-bit pixels take 2 stored
        // as 4. A decoder that skips the filling reads later rows shifted.
        int width, height;
        const char* pixels;
    } cases[] = {
        {"rgb24.bmp", 6, 3, kColours18},
        {"rgb32-bitfields.bmp", 6, 3, kColours18},  // version 5 header with colour masks
        {"pal8.bmp", 6, 3, kColours18},
        {"core8.bmp", 6, 3, kColours18},  // OS/2 header, three-byte palette entries
        {"pal4.bmp", 5, 3,
         "FF0000 00FF00 0000FF FFFFFF 010203 FFFF00 00FFFF FF00FF 808080 FF8000 0A141E 28323C "
         "46505A C86432 010203"},
        {"mono1.bmp", 9, 2,
         "000000 FFFFFF 000000 000000 FFFFFF FFFFFF 000000 FFFFFF 000000 "
         "FFFFFF FFFFFF 000000 000000 000000 FFFFFF FFFFFF 000000 FFFFFF"},
    };
    for (const auto& c : cases) {
        Bitmap b;
        ASSERT_TRUE(ui::DecodeBmp(Fixture(c.file), b)) << c.file;
        EXPECT_EQ(c.width, b.Width) << c.file;
        EXPECT_EQ(c.height, b.Height) << c.file;
        EXPECT_EQ(c.pixels, PixelText(b)) << c.file;
    }
}

TEST(UiDecodeBmp, ReadsTopDownRows) {
    // The 24-bit fixture with its rows reversed and a negative height.
    std::string d = Fixture("rgb24.bmp");
    // The pixels start after 14 bytes of file header and 40 of info header; a row of 6 * 3 = 18
    // bytes is filled up to 20.
    const size_t bits = 54, stride = 20;
    std::string topDown = d.substr(0, bits);
    for (int row = 2; row >= 0; --row) topDown += d.substr(bits + row * stride, stride);
    // Offset 22 holds the height; a negative one says that the top row is stored first. With the
    // rows turned round as well, the picture must come out unchanged.
    Put32(topDown, 22, static_cast<uint32_t>(-3));
    Bitmap b;
    ASSERT_TRUE(ui::DecodeBmp(topDown, b));
    EXPECT_EQ(kColours18, PixelText(b));
}

TEST(UiDecodeBmp, AShortPaletteGivesBlackForIndicesPastIt) {
    std::string d = Fixture("pal4.bmp");
    Bitmap full, cut;
    ASSERT_TRUE(ui::DecodeBmp(d, full));
    Put32(d, 46, 2);  // only the first two entries (000000 and 010203) are used
    ASSERT_TRUE(ui::DecodeBmp(d, cut));
    ASSERT_EQ(full.Pixels.size(), cut.Pixels.size());
    for (size_t i = 0; i < full.Pixels.size(); ++i) {
        // Pixels using the two entries that are left keep their colour, and black ones look the
        // same either way. The others point past the palette and must turn black rather than read
        // beyond it.
        const bool kept = full.Pixels[i] == Rgb(1, 2, 3) || full.Pixels[i] == ui::clBlack;
        EXPECT_EQ(kept ? full.Pixels[i] : ui::clBlack, cut.Pixels[i]) << i;
    }
}

TEST(UiDecodeBmp, RefusesMalformedFilesWithoutTouchingTheBitmap) {
    const struct {
        const char* name;
        const char* file;
        // Damages a fresh copy of a file that decodes. The offsets are BMP header fields: 10 start
        // of the pixels, 14 header size, 18 width, 22 height, 26 planes, 28 bits per pixel, 30
        // compression, 46 palette entries used. The height 0x80000000 is there because its sign
        // cannot be turned round in 32 bits.
        std::function<void(std::string&)> spoil;
    } cases[] = {
        {"not BM", "rgb24.bmp", [](std::string& d) { d[1] = 'A'; }},
        {"two planes", "rgb24.bmp", [](std::string& d) { Put16(d, 26, 2); }},
        {"16 bits", "rgb24.bmp", [](std::string& d) { Put16(d, 28, 16); }},
        {"run-length coded", "pal8.bmp", [](std::string& d) { Put32(d, 30, 1); }},
        {"zero width", "rgb24.bmp", [](std::string& d) { Put32(d, 18, 0); }},
        {"negative width", "rgb24.bmp", [](std::string& d) { Put32(d, 18, static_cast<uint32_t>(-6)); }},
        {"zero height", "rgb24.bmp", [](std::string& d) { Put32(d, 22, 0); }},
        {"most negative height", "rgb24.bmp", [](std::string& d) { Put32(d, 22, 0x80000000u); }},
        {"huge size", "rgb24.bmp", [](std::string& d) { Put32(d, 18, 0x7FFFFFFF); }},
        {"too many pixels", "rgb24.bmp",
         [](std::string& d) {
             // Either side alone is modest; together they ask for 256 million pixels.
             Put32(d, 18, 16000);
             Put32(d, 22, 16000);
         }},
        {"pixels past the end", "rgb24.bmp", [](std::string& d) { Put32(d, 10, 60); }},
        {"pixels inside the header", "rgb24.bmp", [](std::string& d) { Put32(d, 10, 20); }},
        {"pixel offset wraps", "rgb24.bmp", [](std::string& d) { Put32(d, 10, 0xFFFFFFF0u); }},
        {"palette larger than the depth allows", "pal4.bmp", [](std::string& d) { Put32(d, 46, 17); }},
        {"palette past the end", "pal8.bmp", [](std::string& d) { d.resize(300); }},
        {"header size 0", "rgb24.bmp", [](std::string& d) { Put32(d, 14, 0); }},
        {"header size past the end", "rgb24.bmp", [](std::string& d) { Put32(d, 14, 0xFFFFFFFFu); }},
        {"unusual colour masks", "rgb32-bitfields.bmp", [](std::string& d) { Put32(d, 54, 0x7C00); }},
        {"masks on 24 bits", "rgb24.bmp", [](std::string& d) { Put32(d, 30, 3); }},
        {"empty", "rgb24.bmp", [](std::string& d) { d.clear(); }},
    };
    for (const auto& c : cases) {
        std::string d = Fixture(c.file);
        c.spoil(d);
        Bitmap b;
        // A marker: a decoder that stored the file's width before finding the fault would leave
        // something other than 7 here.
        b.Width = 7;
        EXPECT_FALSE(ui::DecodeBmp(d, b)) << c.name;
        EXPECT_EQ(7, b.Width) << c.name;
    }
}

TEST(UiDecodeBmp, RefusesEveryTruncation) {
    for (const char* file : {"rgb24.bmp", "rgb32-bitfields.bmp", "pal8.bmp", "core8.bmp", "pal4.bmp", "mono1.bmp"}) {
        const std::string d = Fixture(file);
        Bitmap b;
        // Tries each length from 0 up to one byte short. A fixture added here must therefore have
        // no spare bytes at its end, as cutting those off would do no harm to the picture.
        for (size_t size = 0; size < d.size(); ++size)
            EXPECT_FALSE(ui::DecodeBmp(d.substr(0, size), b)) << file << " cut at " << size;
    }
}

TEST(UiColors, SystemColoursFollowTheClassicScheme) {
    // The top byte says how to read a colour. A plain RGB value comes back as it is, 0x02000080
    // loses its top byte, and a system colour is looked up, with black for the unknown index 200.
    const struct {
        Color in, out;
    } cases[] = {
        {ui::clBtnFace, Rgb(212, 208, 200)},  {ui::clWindow, Rgb(255, 255, 255)},
        {ui::clWindowText, Rgb(0, 0, 0)},     {ui::clBtnText, Rgb(0, 0, 0)},
        {ui::clBtnShadow, Rgb(128, 128, 128)}, {ui::clBtnHighlight, Rgb(255, 255, 255)},
        {ui::clGrayText, Rgb(128, 128, 128)}, {Rgb(85, 85, 85), Rgb(85, 85, 85)},
        {0x02000080u, 0x000080u},             {ui::clSystemFlag | 200, ui::clBlack},
    };
    for (const auto& c : cases) EXPECT_EQ(c.out, ui::ColorToRgb(c.in)) << std::hex << c.in;
}

TEST(UiRecordingCanvas, RecordsAbsoluteCallsAndMeasuresByItsModel) {
    RecordingCanvas canvas;
    // Added to the coordinates that follow: the rectangle 0,0,100,20 is recorded as 10,20,110,40.
    canvas.SetOrigin(10, 20);
    canvas.BrushColor = ui::clBtnFace;
    canvas.FillRect({0, 0, 100, 20});
    canvas.BrushClear = true;
    canvas.PenWidth = 2;
    canvas.Polygon({{0, 0}, {4, 0}, {2, 3}});
    canvas.TextFont.Name = "Arial";
    canvas.TextFont.Height = 37;
    canvas.TextFont.Bold = true;
    canvas.TextFont.FontColor = Rgb(85, 85, 85);
    canvas.TextOut(4, 2, "Hallo\r\n");
    EXPECT_THAT(canvas.Calls(), ElementsAre("FillRect 10,20,110,40 brush=#D4D0C8",
                                            "Polygon 10,20 14,20 12,23 pen=#000000 width=2 brush=none",
                                            "TextOut 14,22 'Hallo\\r\\n' font=Arial/37/bold color=#555555"));
    EXPECT_EQ(5 * 20, canvas.TextExtent("Hallo").X);  // 19 + 1 for bold
    EXPECT_EQ(37, canvas.TextExtent("Hallo").Y);
    canvas.TextFont.Bold = false;
    canvas.TextFont.Height = 11;
    // Without bold the width is 6 per character at height 11. Like 19 at height 37, that is half
    // the height rounded up.
    EXPECT_EQ(3 * 6, canvas.TextExtent("abc").X);
}

// A 4 x 2 picture whose bottom-left pixel is magenta, the usual transparent key.
Bitmap SmallPicture() {
    Bitmap b;
    b.Width = 4;
    b.Height = 2;
    // Rows run top-down, so the fifth entry is the bottom-left pixel.
    b.Pixels = {ui::clWhite, ui::clRed, ui::clRed, ui::clWhite,
                Rgb(255, 0, 255), ui::clGreen, ui::clGreen, ui::clBlack};
    return b;
}

TEST(UiImage, PaintsStretchedCentredOrAtTheTopLeft) {
    const struct {
        bool stretch, center, transparent;
        int width, height;
        const char* call;
    } cases[] = {
        {true, false, false, 80, 45, "DrawBitmap 6,6,86,51 from 4x2"},
        {true, true, true, 80, 45, "DrawBitmap 6,6,86,51 from 4x2 transparent=#FF00FF"},
        {false, true, false, 80, 45, "DrawBitmap 44,27,48,29 from 4x2"},  // (80-4)/2, (45-2)/2 cut
        {false, true, false, 1, 1, "DrawBitmap 5,6,9,8 from 4x2"},  // larger: halves cut towards zero
        {false, false, true, 80, 45, "DrawBitmap 6,6,10,8 from 4x2 transparent=#FF00FF"},
    };
    // The image sits at 6,6. Centred in 80 x 45 it starts at 6 + 38 = 44 and 6 + 21 = 27. In a 1 x
    // 1 box (1 - 4) / 2 gives -1 and (1 - 2) / 2 gives 0, so it starts at 5,6. With Stretch set,
    // Center makes no difference.
    for (const auto& c : cases) {
        ui::Panel top(nullptr, "PanelTop");
        ui::Image logo(&top, "Logo");
        logo.Left = logo.Top = 6;
        logo.Width = c.width;
        logo.Height = c.height;
        logo.Stretch = c.stretch;
        logo.Center = c.center;
        logo.Transparent = c.transparent;
        logo.Picture = SmallPicture();
        RecordingCanvas canvas;
        ui::PaintWindowless(top, canvas);
        EXPECT_THAT(canvas.Calls(), ElementsAre(c.call));
        // Painting a child moves the canvas origin, which must be back in place afterwards.
        EXPECT_EQ(0, canvas.Origin().X);
    }
}

TEST(UiImage, AnEmptyOrHiddenPictureDrawsNothing) {
    ui::Panel top(nullptr, "PanelTop");
    ui::Image logo(&top, "Logo");
    logo.Width = 80;
    // Shared by both paints, the one without a picture and the one with a hidden picture, so a
    // call from either would show.
    RecordingCanvas canvas;
    ui::PaintWindowless(top, canvas);
    logo.Picture = SmallPicture();
    logo.Visible = false;
    ui::PaintWindowless(top, canvas);
    EXPECT_TRUE(canvas.Calls().empty());
}

class UiImageLoad : public ::testing::Test {
protected:
    // Declared before scope, which refers to it and has to be destroyed first.
    std::unique_ptr<platform::sim::SimMachine> machine = platform::sim::SimMachine::CreateDefault();
    platform::ScopedMachine scope{*machine};
    ui::Image logo{nullptr, "Logo"};

    void SetUp() override {
        logo.Width = 80;
        logo.Height = 45;
        machine->PutFile("C:\\Setup\\logo.bmp", Fixture("rgb24.bmp"));
        // 60 bytes keep the 54 bytes of headers whole and cut the pixels short, so the fault shows
        // only when the pixel data is checked.
        machine->PutFile("C:\\Setup\\kaputt.bmp", Fixture("rgb24.bmp").substr(0, 60));
    }
};

TEST_F(UiImageLoad, AutoSizeTakesThePictureSize) {
    logo.AutoSize = true;
    ASSERT_TRUE(logo.LoadFromFile("C:\\Setup\\logo.bmp"));
    EXPECT_EQ(6, logo.Width);
    EXPECT_EQ(3, logo.Height);
    EXPECT_EQ(kColours18, PixelText(logo.Picture));
}

TEST_F(UiImageLoad, WithoutAutoSizeTheBoxStays) {
    ASSERT_TRUE(logo.LoadFromFile("C:\\Setup\\logo.bmp"));
    EXPECT_EQ(80, logo.Width);
    EXPECT_EQ(45, logo.Height);
}

TEST_F(UiImageLoad, AFailedLoadEmptiesThePictureAndKeepsTheBox) {
    // Switched on so that a failed load which took over the size of the emptied picture would
    // change the box.
    logo.AutoSize = true;
    for (const char* path : {"C:\\Setup\\kaputt.bmp", "C:\\Setup\\fehlt.bmp", "C:\\Setup"}) {
        // Filled anew for each path, so that Empty below is the work of this load and not of the
        // one before.
        logo.Picture = SmallPicture();
        EXPECT_FALSE(logo.LoadFromFile(path)) << path;
        EXPECT_TRUE(logo.Picture.Empty()) << path;
        EXPECT_EQ(80, logo.Width) << path;
        EXPECT_EQ(45, logo.Height) << path;
    }
}

// The built-in pictures come from the installed application's backend; without one there are
// none, and a picture asked for stays as it was.
TEST(UiBuiltInPicture, ComesThroughTheInstalledBackend) {
    const std::string small = PixelText(SmallPicture());
    Bitmap picture = SmallPicture();
    EXPECT_FALSE(ui::LoadResourcePicture(IDB_SUCHEN, picture));
    EXPECT_EQ(small, PixelText(picture));
    {
        ui::headless::HeadlessBackend backend;
        ui::Application app(backend);
        EXPECT_FALSE(ui::LoadResourcePicture(9999, picture));
        EXPECT_EQ(small, PixelText(picture));
        ASSERT_TRUE(ui::LoadResourcePicture(IDB_SUCHEN, picture));
        EXPECT_EQ(32, picture.Width);
        ASSERT_TRUE(ui::LoadResourcePicture(IDB_WEITER, picture));
        EXPECT_EQ(16, picture.Width);
        EXPECT_EQ(Rgb(255, 0, 255), picture.At(0, picture.Height - 1));
    }
    // The last load replaced the picture, so it is set again before checking that a call without
    // an application leaves it alone.
    picture = SmallPicture();
    EXPECT_FALSE(ui::LoadResourcePicture(IDB_WEITER, picture));
    EXPECT_EQ(small, PixelText(picture));
}

TEST(UiLabel, PaintsItsCaptionWithTheFontAndAccessLetters) {
    ui::Panel panel(nullptr, "PanelMain");
    ui::Label label(&panel, "Fehlermeldung");
    label.Left = 16;
    label.Top = 80;
    label.Width = 401;
    label.Height = 97;
    label.Caption = "Die Installation wurde &erfolgreich beendet && kann geschlossen werden.";
    label.ControlFont.Bold = true;
    label.ControlFont.FontColor = ui::clRed;
    // The caption reaches DrawText with its ampersands as written; the label does not strip or
    // resolve them itself.
    const char* const text = "'Die Installation wurde &erfolgreich beendet && kann geschlossen werden.'";
    const std::string font = " font=MS Sans Serif/11/bold color=#FF0000";

    // The box 16,80 with 401 x 97 gives the corner 417,177. A disabled label is drawn twice, first
    // in white one pixel to the right and down, then in grey at its own place; the order matters,
    // as the grey text must lie on top, and the red of the font is not used.
    const struct {
        const char* name;
        bool wordWrap, transparent, enabled;
        std::vector<std::string> calls;
    } cases[] = {
        {"wrapped over the gradient", true, true, true,
         {std::string("DrawText 16,80,417,177 ") + text + " flags=WORDBREAK" + font}},
        {"one line on its own colour", false, false, true,
         {"FillRect 16,80,417,177 brush=#D4D0C8", std::string("DrawText 16,80,417,177 ") + text + " flags=LEFT" + font}},
        {"disabled is embossed", true, true, false,
         {std::string("DrawText 17,81,418,178 ") + text + " flags=WORDBREAK font=MS Sans Serif/11/bold color=#FFFFFF",
          std::string("DrawText 16,80,417,177 ") + text + " flags=WORDBREAK font=MS Sans Serif/11/bold color=#808080"}},
    };
    // The rows share one label, so all three properties are set each time; the canvas is new, so
    // the calls do not add up.
    for (const auto& c : cases) {
        label.WordWrap = c.wordWrap;
        label.Transparent = c.transparent;
        label.Enabled = c.enabled;
        RecordingCanvas canvas;
        ui::PaintWindowless(panel, canvas);
        EXPECT_EQ(c.calls, canvas.Calls()) << c.name;
    }
}

}  // namespace
