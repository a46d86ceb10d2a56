// The gradient's drawing work without a device: shapes per full draw of the header's 433 x 56
// gradient and of a page gradient, against a repaint at the same size (one copy).
#include <benchmark/benchmark.h>

#include "components/QBGrad.h"

namespace {

// Counts the calls; draws nothing, so the figure is the gradient's own arithmetic.
class CountingCanvas : public ui::Canvas {
public:
    // Five drawing calls raise shapes and CopyFrom alone raises copies; text and DrawBitmap calls
    // go uncounted.
    long shapes = 0, copies = 0;
    void FillRect(const ui::Rect&) override { ++shapes; }
    void FrameRect(const ui::Rect&) override { ++shapes; }
    void Line(int, int, int, int) override { ++shapes; }
    void Polygon(const std::vector<ui::Point>&) override { ++shapes; }
    void Ellipse(const ui::Rect&) override { ++shapes; }
    void TextOut(int, int, const std::string&) override {}
    void DrawText(const std::string&, const ui::Rect&, unsigned) override {}
    ui::Point TextExtent(const std::string&) override { return {}; }
    void DrawBitmap(const ui::Bitmap&, const ui::Rect&, bool) override {}
    void SetOrigin(int, int) override {}
    ui::Point Origin() const override { return {}; }
    bool CanBuffer() const override { return true; }
    // A buffer counts as held from the moment DrawInto gives it a backing. Its size and content
    // play no part here.
    bool Holds(const ui::OffscreenBitmap& bitmap) const override { return bitmap.backing != nullptr; }
    // Returning this same canvas sends whatever is drawn into the buffer to the same counters as
    // direct drawing. The backing is made only once per bitmap, while the size is set on every
    // call.
    ui::Canvas* DrawInto(ui::OffscreenBitmap& bitmap, int width, int height) override {
        if (!bitmap.backing) bitmap.backing = std::make_unique<ui::OffscreenBitmap::Backing>();
        bitmap.Width = width;
        bitmap.Height = height;
        return this;
    }
    void CopyFrom(const ui::OffscreenBitmap&, const ui::Rect&, const ui::Color*) override { ++copies; }
};

void Draw(benchmark::State& state, TGradStyle style, int width, int height, bool repaint) {
    TQBGradient g(nullptr, "g");
    g.Width = width;
    g.Height = height;
    g.SetStartColor(ui::clWhite);
    g.SetEndColor(ui::clBtnFace);
    g.SetStyle(style);
    CountingCanvas canvas;
    g.Paint(canvas);
    // The paint above is left out of the counts, so work done only on a first paint does not
    // distort the repaint figures.
    canvas.shapes = canvas.copies = 0;
    bool flip = false;
    for (auto _ : state) {
        // The direction alternates, gdUpLeft first and then gdDownRight, because setting the same
        // value again would change no property between two paints.
        if (!repaint) g.SetDirection((flip = !flip) ? TGradDirection::gdUpLeft : TGradDirection::gdDownRight);
        g.Paint(canvas);
    }
    // The counters run over the whole loop, so they are divided by the iterations: 500 shapes in
    // 10 passes give 50 per paint.
    state.counters["shapes/paint"] = static_cast<double>(canvas.shapes) / state.iterations();
    state.counters["copies/paint"] = static_cast<double>(canvas.copies) / state.iterations();
}

void BM_HeaderFullDraw(benchmark::State& s) { Draw(s, TGradStyle::gsVertical, 433, 56, false); }
void BM_HeaderRepaint(benchmark::State& s) { Draw(s, TGradStyle::gsVertical, 433, 56, true); }
void BM_PageFullDraw(benchmark::State& s) { Draw(s, TGradStyle::gsDiagonalFalling, 401, 149, false); }
void BM_EllipseFullDraw(benchmark::State& s) { Draw(s, TGradStyle::gsEllipse, 433, 56, false); }
BENCHMARK(BM_HeaderFullDraw);
BENCHMARK(BM_HeaderRepaint);
BENCHMARK(BM_PageFullDraw);
BENCHMARK(BM_EllipseFullDraw);

}  // namespace

BENCHMARK_MAIN();
