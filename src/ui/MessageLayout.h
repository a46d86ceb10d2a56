// Wrapping text to a width, and where a message box puts its text and buttons: the text wrapped
// to a width measured by the caller, the box kept inside the work area, a long text scrolling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "text/FunctionRef.h"
#include "ui/Graphics.h"

namespace ui {

// Width in pixels of one line of text as it is drawn.
using TextWidth = text::FunctionRef<int(const std::string&)>;

struct TextPiece {
    size_t start = 0, length = 0;
};
// The rows one non-empty line breaks into, as offsets into it; see WrapText.
std::vector<TextPiece> WrapPieces(const std::string& line, int maxWidth, const TextWidth& width);

// The rows of a long text: lines wrapped as WrapText wraps them, measured with one width per
// character code, in one pass over the text.
struct TextRow {
    uint32_t line, start, length;
};
std::vector<TextRow> WrapRows(const std::vector<std::string>& lines, int maxWidth,
                              const int (&charWidth)[256]);

// Breaks each line so that it fits maxWidth: at blanks (dropping them at the break); a word
// longer than a line after its last backslash that fits, else after the last character that
// fits, at least one character a line.
std::vector<std::string> WrapText(const std::vector<std::string>& lines, int maxWidth,
                                  const TextWidth& width);

struct MessageMetrics {
    int workWidth = 0, workHeight = 0;  // the monitor's work area
    int frameWidth = 0, frameHeight = 0;  // what the frame and caption add to the client area
    int lineHeight = 0;
    int scrollBarWidth = 0;
    std::vector<int> buttonWidths;  // as the captions want them, left to right
    int dpi = kDesignDpi;  // all of the above are device pixels at this density
};

struct MessageLayout {
    std::vector<std::string> lines;  // the wrapped text, one entry a drawn line
    Rect icon;
    Rect text;             // the text's box; with scrolling its right edge holds the scroll bar
    bool scrolls = false;  // more lines than the box shows
    std::vector<Rect> buttons;
    int clientWidth = 0, clientHeight = 0;
};

// Icon at the top left, the text beside it at most half the work area wide, the buttons centred
// in one row below; the box grows in height and never beyond the work area.
MessageLayout LayoutMessage(const std::vector<std::string>& lines, const MessageMetrics& metrics,
                            const TextWidth& width);

}  // namespace ui
