// The control objects: parent and child bookkeeping, the list box, memo and picture loading,
// the painting of windowless controls, the form's closing and keyboard rules, the dispatcher.
#include "ui/Controls.h"
#include "text/TextLines.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <utility>

#include "text/AnsiText.h"
#include "platform/Platform.h"
#include "ui/Application.h"
#include "ui/Texts.h"
#include "platform/Transcript.h"

namespace ui {

// ---------------------------------------------------------------- Control

Control::Control(Control* parent, const char* name) : Name(name), parent_(parent) {
    if (parent_) parent_->children_.push_back(this);
}

Control::~Control() {
    // A form does not point at a control that is gone.
    if (Form* form = OwnerForm(); form && form != this && form->ActiveControl == this)
        form->ActiveControl = nullptr;
    for (Control* child : children_) child->parent_ = nullptr;
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

Form* Control::OwnerForm() {
    for (Control* c = this; c; c = c->parent_)
        if (auto* form = As<Form>(c)) return form;
    return nullptr;
}

bool Control::CanTakeFocus() const {
    if (!CanFocus()) return false;
    for (const Control* c = this; c; c = c->parent_)
        if (!c->Visible || !c->Enabled) return false;
    return true;
}

bool Control::Showing() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->Visible) return false;
    return true;
}

void Control::BringToFront() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    siblings.push_back(this);
}

void Control::SendToBack() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    siblings.insert(siblings.begin(), this);
}

// The form's own Left and Top place its window on the screen; they are not part of the sum.
int Control::ClientLeft() const {
    int x = 0;
    for (const Control* c = this; c && c->parent_; c = c->parent_) x += c->Left;
    return x;
}

int Control::ClientTop() const {
    int y = 0;
    for (const Control* c = this; c && c->parent_; c = c->parent_) y += c->Top;
    return y;
}

void PaintWindowless(Control& parent, Canvas& canvas) {
    const Point origin = canvas.Origin();
    for (Control* child : parent.Children()) {
        if (child->Windowed() || !child->Visible) continue;
        canvas.SetOrigin(origin.X + child->Left, origin.Y + child->Top);
        child->Paint(canvas);
    }
    canvas.SetOrigin(origin.X, origin.Y);
}

// ---------------------------------------------------------------- ListBox

int ListBox::Add(const std::string& text) {
    Entry entry{text, AnsiUpperCase(text), false};
    auto at = items_.end();
    // After every item that is equal or smaller ignoring case, so equal texts stay in the
    // order they were added.
    if (Sorted)
        at = std::upper_bound(items_.begin(), items_.end(), entry,
                              [](const Entry& a, const Entry& b) { return a.key < b.key; });
    at = items_.insert(at, std::move(entry));
    return static_cast<int>(at - items_.begin());
}

void ListBox::AddMany(const std::vector<std::string>& texts) {
    std::vector<std::string> keys;
    keys.reserve(texts.size());
    for (const std::string& text : texts) keys.push_back(AnsiUpperCase(text));
    if (!Sorted) {
        items_.reserve(items_.size() + texts.size());
        for (size_t i = 0; i < texts.size(); ++i)
            items_.push_back(Entry{texts[i], std::move(keys[i]), false});
        return;
    }
    // A stable order keeps equal new texts in their order; the merge puts the items already
    // there before equal new ones, as single adds would.
    std::vector<Entry> added;
    added.reserve(texts.size());
    for (size_t i : StableOrder(keys)) added.push_back(Entry{texts[i], std::move(keys[i]), false});
    const auto byKey = [](const Entry& a, const Entry& b) { return a.key < b.key; };
    std::vector<Entry> merged;
    merged.reserve(items_.size() + added.size());
    std::merge(std::make_move_iterator(items_.begin()), std::make_move_iterator(items_.end()),
               std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()),
               std::back_inserter(merged), byKey);
    items_ = std::move(merged);
}

const ListBox::Entry& ListBox::At(int index) const {
    if (index < 0 || index >= Count()) throw EListError("list index out of bounds");
    return items_[index];
}

void ListBox::Delete(int index) {
    At(index);
    items_.erase(items_.begin() + index);
}

void ListBox::DeleteSelected() {
    items_.erase(std::remove_if(items_.begin(), items_.end(), [](const Entry& e) { return e.selected; }),
                 items_.end());
}

void ListBox::Clear() { items_.clear(); }

int ListBox::SelCount() const {
    return static_cast<int>(
        std::count_if(items_.begin(), items_.end(), [](const Entry& e) { return e.selected; }));
}

std::vector<std::string> ListBox::Items() const {
    std::vector<std::string> texts;
    texts.reserve(items_.size());
    for (const Entry& e : items_) texts.push_back(e.text);
    return texts;
}

std::vector<std::string> ListBox::SelectedItems() const {
    std::vector<std::string> texts;
    for (const Entry& e : items_)
        if (e.selected) texts.push_back(e.text);
    return texts;
}

// ---------------------------------------------------------------- Memo

bool Memo::LoadFromFile(const std::string& path) {
    std::string data;
    try {
        data = platform::ReadWholeFile(platform::Current().Files(), path);
    } catch (const platform::PlatformError&) {
        platform::NoteCaughtError("Textdatei");
        return false;
    }
    SetText(data);
    return true;
}

void Memo::SetText(const std::string& text) { Lines = text::SplitLines(text); }

// ---------------------------------------------------------------- Label

void Label::Paint(Canvas& canvas) {
    const Rect box{0, 0, Width, Height};
    if (!Transparent) {
        canvas.BrushClear = false;
        canvas.BrushColor = BackColor;
        canvas.FillRect(box);
    }
    canvas.BrushClear = true;
    canvas.TextFont = ControlFont;
    // No DT_NOPREFIX_: "&" marks the access letter and "&&" draws one ampersand.
    const unsigned flags = DT_LEFT_ | (WordWrap ? DT_WORDBREAK_ : 0u);
    if (Enabled) {
        canvas.DrawText(Caption, box, flags);
    } else {
        // Disabled text is embossed: a light copy one pixel down and right, then the shadow.
        canvas.TextFont.FontColor = clBtnHighlight;
        canvas.DrawText(Caption, Rect{1, 1, Width + 1, Height + 1}, flags);
        canvas.TextFont.FontColor = clBtnShadow;
        canvas.DrawText(Caption, box, flags);
    }
}

// ---------------------------------------------------------------- Image

bool Image::LoadFromFile(const std::string& path) {
    Bitmap loaded;
    bool ok = false;
    try {
        ok = DecodeBmp(platform::ReadWholeFile(platform::Current().Files(), path), loaded);
    } catch (const platform::PlatformError&) {
        platform::NoteCaughtError("Bild");
        ok = false;
    }
    Picture = ok ? std::move(loaded) : Bitmap{};
    PictureChanged();
    return ok;
}

void Image::PictureChanged() {
    // An empty picture leaves the box as it is.
    if (AutoSize && !Picture.Empty()) {
        Width = Picture.Width;
        Height = Picture.Height;
    }
}

void Image::Paint(Canvas& canvas) {
    if (Picture.Empty()) return;
    Rect dest{0, 0, Picture.Width, Picture.Height};
    if (Stretch) {
        dest = Rect{0, 0, Width, Height};
    } else if (Center) {
        // Integer halves cut towards zero; a picture larger than its box is clipped by the
        // backend, which paints each windowless control inside its own box.
        const int dx = (Width - Picture.Width) / 2;
        const int dy = (Height - Picture.Height) / 2;
        dest = Rect{dx, dy, dx + Picture.Width, dy + Picture.Height};
    }
    canvas.DrawBitmap(Picture, dest, Transparent);
}

// ---------------------------------------------------------------- Form

Form::Form(const char* name) : Control(nullptr, name) {}

Form::~Form() = default;

void Form::Close() {
    // A second request while the close question is open (the box lets messages run) is dropped.
    if (closed_ || closing_) return;
    closing_ = true;
    bool canClose = true;
    if (OnCloseQuery) {
        bool answered = false;
        Dispatch([&] {
            OnCloseQuery(canClose);
            answered = true;
        });
        if (!answered) canClose = false;  // a failing query keeps the form open
    }
    closing_ = false;
    if (!canClose) return;
    closed_ = true;
    if (HasApp()) App().GetBackend().CloseForm(*this);
}

namespace {

bool EnabledChain(const Control& control) {
    for (const Control* c = &control; c; c = c->Parent())
        if (!c->Enabled) return false;
    return true;
}

template <typename Pick>
bool PressButton(Form& form, Pick pick) {
    for (Control* c : form.AllControls()) {
        auto* button = As<Button>(c);
        if (button && pick(*button) && button->Showing() && EnabledChain(*button))
            return Click(*button);
    }
    return false;
}

void AddDepthFirst(Control& parent, std::vector<Control*>& out) {
    for (Control* child : parent.Children()) {
        out.push_back(child);
        AddDepthFirst(*child, out);
    }
}

}  // namespace

bool Form::PressDefault() {
    return PressButton(*this, [](const Button& b) { return b.Default; });
}

bool Form::PressCancel() {
    return PressButton(*this, [](const Button& b) { return b.Cancel; });
}

namespace {

void AddTabStops(Control& parent, std::vector<Control*>& out) {
    std::vector<Control*> children;
    for (Control* child : parent.Children())
        if (child->Windowed()) children.push_back(child);
    // By tab order, equal ones as created: an insertion sort, as a parent has few children, and
    // a merge sort of pointers costs each program 2 KiB.
    for (size_t i = 1; i < children.size(); ++i)
        for (size_t j = i; j > 0 && children[j]->TabOrder < children[j - 1]->TabOrder; --j)
            std::swap(children[j], children[j - 1]);
    for (Control* child : children) {
        if (child->CanTakeFocus()) out.push_back(child);
        AddTabStops(*child, out);
    }
}

}  // namespace

std::vector<Control*> Form::TabOrderList() {
    std::vector<Control*> order;
    AddTabStops(*this, order);
    return order;
}

Control* Form::FocusTarget() {
    if (ActiveControl && ActiveControl != this && ActiveControl->CanTakeFocus()) return ActiveControl;
    const std::vector<Control*> order = TabOrderList();
    for (Control* control : order)
        if (!As<Button>(control)) return control;
    for (Control* control : order)
        if (auto* button = As<Button>(control); button && button->Default) return button;
    return nullptr;
}

std::string SpokenCaption(const std::string& caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    while (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

AccessInfo Button::Access() const {
    AccessInfo info{AccessRole::Button, SpokenCaption(Caption), {}, false, text::AccessLetter(Caption)};
    if (info.name.empty()) info.name = Hint;
    return info;
}

AccessInfo Edit::Access() const { return {AccessRole::Edit, {}, Text}; }

AccessInfo Memo::Access() const {
    std::string text;
    for (const std::string& line : Lines) text += (text.empty() ? "" : "\r\n") + line;
    return {AccessRole::Edit, {}, text, ReadOnly};
}

AccessInfo ListBox::Access() const { return {AccessRole::List, {}, {}}; }

AccessInfo Label::Access() const {
    return {AccessRole::Text, SpokenCaption(Caption), {}, false, text::AccessLetter(Caption)};
}

namespace {

// A painted control lies under every child window of its parent, and under an opaque label
// painted after it: covered whole, it is not seen.
bool Covered(const Control& control) {
    if (control.Windowed() || !control.Parent()) return false;
    const auto& siblings = control.Parent()->Children();
    bool after = false;
    for (const Control* other : siblings) {
        if (other == &control) {
            after = true;
            continue;
        }
        const auto* label = As<Label>(other);
        const bool hides = other->Windowed() || (after && label && !label->Transparent);
        if (hides && other->Visible && other->Left <= control.Left && other->Top <= control.Top &&
            other->Left + other->Width >= control.Left + control.Width &&
            other->Top + other->Height >= control.Top + control.Height)
            return true;
    }
    return false;
}

}  // namespace

std::vector<Form::AccessItem> Form::AccessItems() {
    std::vector<AccessItem> items;
    std::vector<Control*> labels;
    for (Control* control : AllControls()) {
        if (!control->Showing() || Covered(*control)) continue;
        AccessInfo info = control->Access();
        if (info.role == AccessRole::None) continue;
        if (info.role == AccessRole::Text) labels.push_back(control);
        if (info.name.empty() && info.role != AccessRole::Text) {
            for (Control* label : labels)
                if (label->Parent() == control->Parent() && label->Left == control->Left &&
                    label->Top < control->Top) {
                    const AccessInfo named = label->Access();
                    // "Installieren :" names the list "Installieren".
                    info.name = named.name.substr(0, named.name.find_last_not_of(" :") + 1);
                    info.accessKey = named.accessKey;
                }
        }
        items.push_back({control, info});
        if (auto* list = As<ListBox>(control))
            for (int i = 0; i < list->Count(); ++i)
                items.push_back({control, {AccessRole::ListItem, list->Item(i), {}}, i});
    }
    return items;
}

std::vector<Control*> Form::AllControls() {
    std::vector<Control*> all;
    AddDepthFirst(*this, all);
    return all;
}

// ---------------------------------------------------------------- events

namespace {

void ShowError(const std::string& text) {
    if (!HasApp()) return;
    try {
        MessageDlg(text, MsgKind::Error, mbOK);
    } catch (...) {
        // Nothing may leave the dispatcher, not even a failing error box.
        platform::NoteCaughtError("Fehlermeldung");
    }
}

}  // namespace

void Dispatch(text::FunctionRef<void()> handler) {
    if (!handler) return;
    // Without an application there is no message loop to protect and nobody to show the box.
    if (!HasApp()) {
        handler();
        return;
    }
    try {
        handler();
    } catch (const std::exception& e) {  // PlatformError and the standard library's failures
        ShowError(e.what());
    } catch (...) {
        ShowError(texts::UnknownError);
    }
}

bool Click(Control& control) {
    if (!control.Showing() || !EnabledChain(control)) return false;
    Dispatch(control.OnClick);
    return true;
}

}  // namespace ui
