// The control toolkit that the wizard's pages talk to: controls are plain objects whose fields
// the page logic sets; a backend (real windows on Windows, nothing in host tests) mirrors them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformError.h"
#include "text/FunctionRef.h"
#include "ui/Graphics.h"

namespace ui {

class Form;
class Canvas;

enum class Align { None, Top, Bottom, Client };

// What a screen reader is told about a control (its role, name, value); None: nothing of its
// own to tell, only its children.
enum class AccessRole { None, Text, Button, Edit, List, ListItem, Picture };
struct AccessInfo {
    AccessRole role = AccessRole::None;
    std::string name, value;
    bool readOnly = false;
    char accessKey = 0;  // the letter that Alt presses or focuses it with
};
// A caption as read aloud: without the "&" of the access letter ("&&" is one "&") and without
// the trailing ".." of a button that leads on.
std::string SpokenCaption(const std::string& caption);
enum class Cursor { Default, HourGlass, HandPoint };

// Base of every control. Children are not owned: the form owns its controls as members.
class Control {
public:
    Control(Control* parent, const char* name);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    std::string Name;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    bool Enabled = true;
    Align AlignTo = Align::None;
    bool AnchorRight = false;  // keeps its distance to the parent's right edge when it resizes
    std::string Hint;          // shown as a tooltip when not empty
    Font ControlFont;
    Color BackColor = clBtnFace;
    int TabOrder = 0;
    std::function<void()> OnClick;

    Control* Parent() const { return parent_; }
    const std::vector<Control*>& Children() const { return children_; }  // in z-order, bottom first
    Form* OwnerForm();
    // Visible, and every parent visible too.
    bool Showing() const;
    // Windowless controls (labels, images, gradients) are painted by their parent, in z-order.
    virtual bool Windowed() const { return true; }
    virtual bool CanFocus() const { return false; }
    // Can hold the keyboard focus now: a focusable kind, showing, enabled with its parents.
    bool CanTakeFocus() const;
    virtual void Paint(Canvas&) {}
    // The pointer entered or left a windowless control (the parent's window tells it).
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    // The registered screen cursor shown over the control; 0: the window's own.
    virtual int ScreenCursor() const { return 0; }
    virtual AccessInfo Access() const { return {}; }
    // The kinds this control is, one bit each, for the few places that treat a kind apart (As
    // below): the shipped programs carry no run-time type information.
    enum KindBit : unsigned {
        IsForm = 1, IsPanel = 2, IsButton = 4, IsSpeedButton = 8,
        IsEdit = 16, IsMemo = 32, IsListBox = 64, IsLabel = 128,
    };
    virtual unsigned Kinds() const { return 0; }
    // An access key that no button took (Alt and a letter): true when the control used it.
    virtual bool DialogChar(char key) { (void)key; return false; }
    // Brings this control to the top (last painted) among its siblings.
    void BringToFront();
    void SendToBack();
    // Absolute position in the form's client area.
    int ClientLeft() const;
    int ClientTop() const;

    // Lets backends keep per-control data (the window of a control) without the control knowing.
    struct Peer {
        virtual ~Peer() = default;
    };
    std::unique_ptr<Peer> peer;

private:
    Control* parent_;
    std::vector<Control*> children_;
};

// A windowless control, painted by its parent over whatever lies below it.
class GraphicControl : public Control {
public:
    using Control::Control;
    bool Windowed() const override { return false; }
};

enum class Bevel { None, Lowered, Raised };

class Panel : public Control {
public:
    using Control::Control;
    static constexpr unsigned Kind = IsPanel;
    unsigned Kinds() const override { return Control::Kinds() | Kind; }
    Bevel BevelInner = Bevel::None;
    Bevel BevelOuter = Bevel::None;
    int BorderWidth = 0;
    std::string Caption;
};

enum class GlyphLayout { Left, Top };

class Button : public Control {
public:
    using Control::Control;
    static constexpr unsigned Kind = IsButton;
    unsigned Kinds() const override { return Control::Kinds() | Kind; }
    std::string Caption;  // "&" marks the access letter
    Bitmap Glyph;         // small picture beside (or above) the caption
    GlyphLayout Layout = GlyphLayout::Left;
    bool Default = false;  // Enter presses it while visible
    bool Cancel = false;   // Esc presses it while visible
    bool CanFocus() const override { return true; }
    AccessInfo Access() const override;
};

// A flat button that takes no focus.
class SpeedButton : public Button {
public:
    using Button::Button;
    static constexpr unsigned Kind = IsSpeedButton;
    unsigned Kinds() const override { return Button::Kinds() | Kind; }
    Bitmap GlyphDisabled;
    bool CanFocus() const override { return false; }
};

class Edit : public Control {
public:
    using Control::Control;
    static constexpr unsigned Kind = IsEdit;
    unsigned Kinds() const override { return Control::Kinds() | Kind; }
    std::string Text;
    bool CanFocus() const override { return true; }
    AccessInfo Access() const override;
};

class Memo : public Control {
public:
    using Control::Control;
    static constexpr unsigned Kind = IsMemo;
    unsigned Kinds() const override { return Control::Kinds() | Kind; }
    std::vector<std::string> Lines;
    bool ReadOnly = true;
    bool VerticalScrollBar = true;
    // Loads the lines of an 8-bit text file through the machine; false when it cannot be read.
    bool LoadFromFile(const std::string& path);
    // The lines of an 8-bit text, split as LoadFromFile splits a file.
    void SetText(const std::string& text);
    bool CanFocus() const override { return true; }
    AccessInfo Access() const override;
};

// A list index out of bounds.
class EListError : public platform::Error {
public:
    using platform::Error::Error;
};

// A list box whose items stay sorted ignoring case; several items may be selected.
class ListBox : public Control {
public:
    using Control::Control;
    static constexpr unsigned Kind = IsListBox;
    unsigned Kinds() const override { return Control::Kinds() | Kind; }
    bool Sorted = true;
    bool MultiSelect = true;
    int Count() const { return static_cast<int>(items_.size()); }
    // An index out of range throws EListError (the dispatcher shows it), as VCL's lists do.
    const std::string& Item(int index) const { return At(index).text; }
    bool Selected(int index) const { return At(index).selected; }
    void SetSelected(int index, bool selected) { At(index).selected = selected; }
    // Inserts in sorted place (after equal texts); returns the index. Sorting compares the
    // texts upper-cased with the ANSI code page's table, byte by byte.
    int Add(const std::string& text);
    // Adds many texts at once, in the places and order that adding them one by one gives, in
    // time near linear in the list's size rather than one shift of the list per text.
    void AddMany(const std::vector<std::string>& texts);
    void Delete(int index);
    // Deletes every selected item in one pass.
    void DeleteSelected();
    void Clear();
    int SelCount() const;
    std::vector<std::string> Items() const;
    std::vector<std::string> SelectedItems() const;
    bool CanFocus() const override { return true; }
    AccessInfo Access() const override;

private:
    struct Entry {
        std::string text;
        std::string key;  // the text as it is sorted: upper-cased, computed once
        bool selected = false;
    };
    const Entry& At(int index) const;
    Entry& At(int index) { return const_cast<Entry&>(static_cast<const ListBox&>(*this).At(index)); }
    std::vector<Entry> items_;
};

class Label : public GraphicControl {
public:
    using GraphicControl::GraphicControl;
    static constexpr unsigned Kind = IsLabel;
    unsigned Kinds() const override { return GraphicControl::Kinds() | Kind; }
    std::string Caption;  // "&" marks the access letter, "&&" is a literal ampersand
    bool WordWrap = false;
    bool Transparent = true;
    void Paint(Canvas& canvas) override;
    AccessInfo Access() const override;
};

class Image : public GraphicControl {
public:
    using GraphicControl::GraphicControl;
    Bitmap Picture;
    bool Stretch = false;
    bool Center = false;
    bool AutoSize = false;
    bool Transparent = false;  // the colour of the bottom-left pixel is not drawn
    // Loads a BMP through the machine; false (and an empty picture) when it cannot.
    bool LoadFromFile(const std::string& path);
    // Applies AutoSize after the picture changed.
    void PictureChanged();
    void Paint(Canvas& canvas) override;
};

// The top-level window.
class Form : public Control {
public:
    explicit Form(const char* name);
    ~Form() override;
    static constexpr unsigned Kind = IsForm;
    unsigned Kinds() const override { return Control::Kinds() | Kind; }

    std::string Caption;
    int ClientWidth = 0, ClientHeight = 0;
    Control* ActiveControl = nullptr;
    bool CenterOnScreen = true;

    std::function<void()> OnCreate;
    std::function<void()> OnPaint;
    std::function<void(bool& canClose)> OnCloseQuery;
    std::function<void()> OnDestroy;

    // Asks OnCloseQuery; when it allows, the form closes and the message loop ends.
    void Close();
    bool Closed() const { return closed_; }

    // Keyboard: presses the visible, enabled default (Enter) or cancel (Esc) button.
    bool PressDefault();
    bool PressCancel();

    // All controls of the form, depth first in z-order.
    std::vector<Control*> AllControls();
    // The controls that can take the focus now, in tab order (a parent's place first, TabOrder
    // among siblings).
    std::vector<Control*> TabOrderList();
    // What a screen reader reads of the form: each showing control with something to tell, in
    // depth-first z-order, and a list's items right after it. An input without a name of its
    // own is named by the label placed right above it (same parent, same left edge).
    struct AccessItem {
        Control* control;
        AccessInfo info;
        int item = -1;  // a list's item: its index
    };
    std::vector<AccessItem> AccessItems();
    // Where the keyboard focus belongs now: ActiveControl when it can take it, else the page's
    // first input (a focusable control that is no button), else the visible default button;
    // null when nothing can hold it.
    Control* FocusTarget();

private:
    bool closed_ = false;
    bool closing_ = false;
};

// The control as a T when it is one (or of a kind derived from T), else null.
template <class T>
T* As(Control* control) {
    return control && (control->Kinds() & T::Kind) ? static_cast<T*>(control) : nullptr;
}
template <class T>
const T* As(const Control* control) {
    return control && (control->Kinds() & T::Kind) ? static_cast<const T*>(control) : nullptr;
}

// Runs an event handler: a PlatformError (or any other exception) that escapes it is shown in
// the error box instead of crossing the message loop. Without an installed application the
// exception passes on, so a test without one sees it.
void Dispatch(text::FunctionRef<void()> handler);
// Runs a control's OnClick through Dispatch, when it is showing and enabled (its parents too);
// returns whether it was pressed.
bool Click(Control& control);

// Paints the visible windowless children of parent in z-order, each with the canvas origin moved
// to its place (relative to the current origin, which is restored after). The backend clips each
// one to its box.
void PaintWindowless(Control& parent, Canvas& canvas);

}  // namespace ui
