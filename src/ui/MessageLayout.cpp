// Wrapping text, and the message box layout: the text wrapped, the box fitted into the work area.
#include "ui/MessageLayout.h"

#include <algorithm>

namespace ui {

namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;
constexpr int kButtonHeight = 23;
constexpr int kButtonSpacing = 6;
constexpr int kButtonGap = 14;  // between the text and the buttons
constexpr int kMinTextWidth = 200;

bool HasInk(const std::string& text, size_t end) {
    for (size_t i = 0; i < end; ++i)
        if (text[i] != ' ') return true;
    return false;
}

// The longest prefix of text that fits, at least one character.
size_t FittingPrefix(const std::string& text, int maxWidth, const TextWidth& width) {
    size_t low = 1, high = text.size();
    while (low < high) {
        const size_t mid = (low + high + 1) / 2;
        if (width(text.substr(0, mid)) <= maxWidth)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

}  // namespace

std::vector<TextPiece> WrapPieces(const std::string& line, int maxWidth, const TextWidth& width) {
    std::vector<TextPiece> pieces;
    // No character is narrower than a pixel, so a row never holds more than maxWidth
    // characters: only that much of the rest is ever looked at, and a long line costs the
    // same per row as a short one.
    const size_t cap = static_cast<size_t>(std::max(maxWidth, 1));
    size_t pos = 0;
    do {
        const std::string rest = line.substr(pos, cap + 1);
        if (line.size() - pos <= cap && width(rest) <= maxWidth) {
            pieces.push_back(TextPiece{pos, line.size() - pos});
            break;
        }
        const size_t fits = FittingPrefix(rest.substr(0, cap), maxWidth, width);
        // The last blank that ends a fitting piece with something in it; a blank right after the
        // piece counts, as the piece is then a whole word.
        size_t cut = std::string::npos;
        for (size_t i = std::min(fits, rest.size() - 1); i > 0; --i)
            if (rest[i] == ' ' && HasInk(rest, i)) {
                cut = i;
                break;
            }
        if (cut != std::string::npos) {
            size_t end = cut;
            while (end > 0 && rest[end - 1] == ' ') --end;
            pieces.push_back(TextPiece{pos, end});
            pos += cut;
            while (pos < line.size() && line[pos] == ' ') ++pos;
            continue;
        }
        // One word wider than the line: a path breaks after a backslash, anything else where
        // the line is full.
        const size_t slash = rest.find_last_of('\\', fits - 1);
        cut = slash != std::string::npos ? slash + 1 : fits;
        pieces.push_back(TextPiece{pos, cut});
        pos += cut;
    } while (pos < line.size());
    return pieces;
}

std::vector<std::string> WrapText(const std::vector<std::string>& lines, int maxWidth,
                                  const TextWidth& width) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (line.empty()) {
            out.emplace_back();
            continue;
        }
        for (const TextPiece& piece : WrapPieces(line, maxWidth, width))
            out.push_back(line.substr(piece.start, piece.length));
    }
    return out;
}

std::vector<TextRow> WrapRows(const std::vector<std::string>& lines, int maxWidth,
                              const int (&charWidth)[256]) {
    const auto width = [&charWidth](const std::string& text) {
        int sum = 0;
        for (unsigned char c : text) sum += std::max(charWidth[c], 1);
        return sum;
    };
    std::vector<TextRow> rows;
    rows.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto line = static_cast<uint32_t>(i);
        if (lines[i].empty()) {
            rows.push_back(TextRow{line, 0, 0});
            continue;
        }
        for (const TextPiece& piece : WrapPieces(lines[i], maxWidth, width))
            rows.push_back(TextRow{line, static_cast<uint32_t>(piece.start),
                                   static_cast<uint32_t>(piece.length)});
    }
    return rows;
}

MessageLayout LayoutMessage(const std::vector<std::string>& lines, const MessageMetrics& m,
                            const TextWidth& width) {
    MessageLayout layout;
    // The designs' distances at the screen's density.
    const int margin = ScaleToDpi(kMargin, m.dpi);
    const int iconSize = ScaleToDpi(kIconSize, m.dpi);
    const int iconGap = ScaleToDpi(kIconGap, m.dpi);
    const int buttonHeight = ScaleToDpi(kButtonHeight, m.dpi);
    const int buttonSpacing = ScaleToDpi(kButtonSpacing, m.dpi);
    const int buttonGap = ScaleToDpi(kButtonGap, m.dpi);
    const int minTextWidth = ScaleToDpi(kMinTextWidth, m.dpi);
    const int maxClientWidth = std::max(1, m.workWidth - m.frameWidth);
    const int maxClientHeight = std::max(1, m.workHeight - m.frameHeight);
    const int textLeft = margin + iconSize + iconGap;
    const int lineHeight = std::max(1, m.lineHeight);

    // Buttons keep their widths unless the row is wider than the box can be.
    std::vector<int> buttonWidths = m.buttonWidths;
    auto rowWidth = [&] {
        int row = 0;
        for (int w : buttonWidths) row += w;
        return row + buttonSpacing * std::max(0, static_cast<int>(buttonWidths.size()) - 1);
    };
    const int maxRow = maxClientWidth - 2 * margin;
    if (!buttonWidths.empty() && rowWidth() > maxRow) {
        const int share = std::max(
            1, (maxRow - buttonSpacing * (static_cast<int>(buttonWidths.size()) - 1)) /
                   static_cast<int>(buttonWidths.size()));
        for (int& w : buttonWidths) w = std::min(w, share);
    }
    const int row = rowWidth();

    // The text may take half the work area, or all that the box leaves for it.
    int maxText = std::min(std::max(minTextWidth, m.workWidth / 2), maxClientWidth - textLeft - margin);
    maxText = std::max(1, maxText);
    // What the box can give the text when it stands as high as the work area.
    const int fullHeight = maxClientHeight - margin - buttonGap - buttonHeight - margin;

    layout.lines = WrapText(lines, maxText, width);
    int textHeight = static_cast<int>(layout.lines.size()) * lineHeight;
    int scrollBar = 0;
    if (textHeight > fullHeight) {
        // Too long: the text scrolls in a box as high as the work area allows, beside its bar.
        layout.scrolls = true;
        scrollBar = m.scrollBarWidth;
        maxText = std::max(1, maxText - scrollBar);
        layout.lines = WrapText(lines, maxText, width);
        textHeight = std::max(1, fullHeight / lineHeight) * lineHeight;
    }
    int textWidth = 0;
    for (const std::string& line : layout.lines) textWidth = std::max(textWidth, width(line));
    textWidth = std::min(textWidth, maxText) + scrollBar;

    const int textTop = margin + std::max(0, (iconSize - textHeight) / 2);
    layout.icon = Rect{margin, margin, margin + iconSize, margin + iconSize};
    layout.text = Rect{textLeft, textTop, textLeft + textWidth, textTop + textHeight};
    layout.clientWidth =
        std::min(maxClientWidth, std::max(textLeft + textWidth + margin, row + 2 * margin));
    const int buttonTop = std::max(margin + iconSize, textTop + textHeight) + buttonGap;
    layout.clientHeight = std::min(maxClientHeight, buttonTop + buttonHeight + margin);
    int left = (layout.clientWidth - row) / 2;
    for (int w : buttonWidths) {
        layout.buttons.push_back(Rect{left, buttonTop, left + w, buttonTop + buttonHeight});
        left += w + buttonSpacing;
    }
    return layout;
}

}  // namespace ui
