// A read-only text window for memos that only show text (the information page): it holds any
// amount of text, wraps it at the window's width in one linear pass and draws only the rows in
// view, where the system's multi-line edit takes minutes over a text of some megabytes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ui::win32 {

// The window class, registered on first use.
const wchar_t* TextViewClass();
bool IsTextView(HWND hwnd);
// Shows these lines; nothing happens when the window shows them already.
void SetTextViewLines(HWND view, const std::vector<std::string>& lines);
// The first source line in view and the number of rows the text wraps into (for tests).
int TextViewTopLine(HWND view);
int TextViewRowCount(HWND view);

}  // namespace ui::win32
