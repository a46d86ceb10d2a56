// One full draw of the header's 433 x 56 gradient (and a page gradient) on a real GDI memory
// bitmap, against a repaint at the same size that copies the buffer. Run under Wine or Windows;
// prints the median of many runs.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "components/QBGrad.h"
#include "ui/win32/GdiCanvas.h"
#include "ui/win32/GdiObjects.h"

namespace {

double MedianMicros(const std::function<void()>& work, int runs) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        work();
        GdiFlush();
        QueryPerformanceCounter(&end);
        times.push_back(1e6 * static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void Report(const char* name, TGradStyle style, int width, int height) {
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = ui::win32::CreateDib32(dc, width, height, &bits);
    HGDIOBJ old = SelectObject(dc, bitmap);
    {
        ui::win32::GdiCanvas canvas(dc);
        TQBGradient g(nullptr, "g");
        g.Width = width;
        g.Height = height;
        g.SetStartColor(ui::clWhite);
        g.SetEndColor(ui::clBtnFace);
        g.SetStyle(style);
        bool flip = false;
        // A changed property makes every paint a full draw into the buffer plus the copy.
        const double full = MedianMicros(
            [&] {
                g.SetDirection((flip = !flip) ? TGradDirection::gdUpLeft : TGradDirection::gdDownRight);
                g.Paint(canvas);
            },
            200);
        const double repaint = MedianMicros([&] { g.Paint(canvas); }, 200);
        std::printf("%-28s %4d x %-4d full draw %8.1f us   repaint (copy) %6.1f us\n", name, width,
                    height, full, repaint);
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace

int main() {
    Report("header (gsVertical)", TGradStyle::gsVertical, 433, 56);
    Report("page (gsDiagonalFalling)", TGradStyle::gsDiagonalFalling, 401, 149);
    Report("button bar (gsVertical)", TGradStyle::gsVertical, 435, 41);
    return 0;
}
