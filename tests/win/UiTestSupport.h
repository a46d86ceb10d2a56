// Helpers of the toolkit's window tests: a display check, scripted answers for modal loops and
// pixel reading from a memory bitmap.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/Application.h"
#include "ui/Graphics.h"
#include "ui/win32/GdiObjects.h"
#include "ui/win32/Win32Backend.h"

namespace uitest {

// Windows need a display (under Wine: an X server such as Xvfb); without one the window tests
// are skipped with a note rather than failing for a reason that is not theirs.
inline bool CanCreateWindows() {
    static int state = -1;
    if (state < 0) {
        HWND probe = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
        state = probe ? 1 : 0;
        if (probe) DestroyWindow(probe);
    }
    return state == 1;
}

#define UI_REQUIRE_DISPLAY()                                                       \
    do {                                                                           \
        if (!uitest::CanCreateWindows()) GTEST_SKIP() << "no display for windows"; \
    } while (0)

// Runs an action once from inside whatever message loop runs next (a dialog's modal loop, the
// form's loop), after the loop has settled: a thread timer fires while that loop dispatches.
class LoopAction {
public:
    explicit LoopAction(std::function<void()> action, UINT delayMs = 50) {
        Current() = std::move(action);
        timer_ = SetTimer(nullptr, 0, delayMs, &LoopAction::Fire);
    }
    ~LoopAction() {
        if (timer_) KillTimer(nullptr, timer_);
        Current() = nullptr;
    }
    LoopAction(const LoopAction&) = delete;
    LoopAction& operator=(const LoopAction&) = delete;

private:
    static std::function<void()>& Current() {
        static std::function<void()> action;
        return action;
    }
    static void CALLBACK Fire(HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        auto action = std::move(Current());
        Current() = nullptr;
        if (action) action();
    }
    UINT_PTR timer_ = 0;
};

inline void PostKey(HWND hwnd, WPARAM key) {
    PostMessageA(hwnd, WM_KEYDOWN, key, 0);
}
inline void PostChar(HWND hwnd, char c, bool alt) {
    PostMessageA(hwnd, alt ? WM_SYSCHAR : WM_CHAR, static_cast<unsigned char>(c), alt ? (1 << 29) : 0);
}

// A 32-bit top-down bitmap selected into a memory DC, for drawing and reading pixels back.
class PixelSurface {
public:
    PixelSurface(int width, int height, COLORREF background = RGB(255, 255, 255)) : width_(width) {
        dc_ = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap_ = ui::win32::CreateDib32(dc_, width, height, &bits);
        bits_ = static_cast<uint32_t*>(bits);
        old_ = SelectObject(dc_, bitmap_);
        HBRUSH brush = CreateSolidBrush(background);
        RECT all{0, 0, width, height};
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }
    ~PixelSurface() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    PixelSurface(const PixelSurface&) = delete;
    PixelSurface& operator=(const PixelSurface&) = delete;

    HDC Dc() const { return dc_; }
    // The pixel as a toolkit colour (0x00BBGGRR).
    ui::Color At(int x, int y) const {
        GdiFlush();
        const uint32_t p = bits_[static_cast<size_t>(y) * width_ + x];
        return ui::Rgb(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                       static_cast<uint8_t>(p));
    }

private:
    int width_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    uint32_t* bits_ = nullptr;
};

// A window test: the Windows backend and an application over it, and a form of type FormT
// (created, not shown). Skipped without a display; torn down form first.
template <class FormT>
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        UI_REQUIRE_DISPLAY();
        backend_ = ui::win32::CreateBackend();
        app_ = std::make_unique<ui::Application>(*backend_);
        form_ = std::make_unique<FormT>();
    }
    void TearDown() override {
        form_.reset();
        app_.reset();
        backend_.reset();
    }
    void Show() {
        backend_->ShowForm(*form_);
        Pump();
    }
    void Pump() {
        for (int i = 0; i < 3; ++i) app_->ProcessMessages();
    }
    std::unique_ptr<ui::Backend> backend_;
    std::unique_ptr<ui::Application> app_;
    std::unique_ptr<FormT> form_;
};

}  // namespace uitest
