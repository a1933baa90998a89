/*
 * Draws modal dialogs in software and turns desktop input into their single answer. Window::render
 * lays a view's content out into a pixel buffer and into button and field rectangles; present
 * copies the pixels to an SDL window, and route tests mouse clicks against the rectangles. Views
 * that appear join one list, whose last entry takes the keyboard and mouse. Input edits a field,
 * scrolls or moves the focus, then sets the changed flag, and displayShown redraws the flagged
 * views. Buttons, keys and dismissal all end in press. The list and the held input are statics
 * without a lock, so only the changed flag is for other threads.
 */
#include "platform/UIKit/SystemViewController.h"

#include <SDL.h>

#include <algorithm>
#include <set>
#include <utility>

#include "platform/UIKit/SystemViewFont.h"
#include "platform/UIKit/UIApplication.h"
#include "platform/UIKit/UIPasteboard.h"
#include "platform/UIKit/UITextField.h"
#include "platform/UIKit/UIWindow.h"
#include "platform/UIKit/UTF16.h"

namespace platform {

namespace {

constexpr int WIDTH = 520;
constexpr int PADDING = 20;
constexpr int GAP = 12;
// Rows of text in view at once; longer content scrolls, and Page Up and Page Down move by this
// many.
constexpr int VISIBLE_ROWS = 14;
constexpr int FIELD_HEIGHT = 36;
constexpr int BUTTON_HEIGHT = 36;
constexpr int BUTTON_MIN_WIDTH = 96;
// Step between the columns after the first: column k starts at PADDING + 48 * k, so the second is
// at x = 68.
constexpr int MIDDLE_COLUMN = 48;

// Colours are ARGB with full alpha, the format of the pixel buffer and of the surface made from
// it.
constexpr uint32_t BACKGROUND = 0xFFF2F2F7;
constexpr uint32_t TEXT = 0xFF1C1C1E;
constexpr uint32_t DIM = 0xFF6C6C70;
constexpr uint32_t FIELD = 0xFFFFFFFF;
constexpr uint32_t BORDER = 0xFFB0B0B8;
constexpr uint32_t ACCENT = 0xFF0A60D0;
constexpr uint32_t ERROR_TEXT = 0xFFC0261F;
constexpr uint32_t BUTTON = 0xFFDCDCE2;

// The fonts are made at first use and then kept, so every view shares their cached glyphs.
const SystemViewFont &titleFont() {
    static SystemViewFont font(true, 22);
    return font;
}

const SystemViewFont &bodyFont() {
    static SystemViewFont font(false, 17);
    return font;
}

const SystemViewFont &headingFont() {
    static SystemViewFont font(true, 17);
    return font;
}

// The views on screen in the order they appeared, the last on top. The pointers own nothing:
// closeWindow, which the destructor also calls, must take a view off before it goes.
std::vector<SystemViewController *> &shownViews() {
    static std::vector<SystemViewController *> views;
    return views;
}

// Releases whose press a view took: they never reach the application, which did not see the press.
std::set<int> &heldKeys() {
    // Scancodes go in on a press and come out on its release. They outlive the view that took the
    // press, so the release of an Enter that closed a view still stays away from the application.
    static std::set<int> keys;
    return keys;
}

// The same for the left mouse button: set by a press a view took, cleared by the release.
bool heldMouse = false;

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// Clips to the buffer, so a rectangle partly or wholly outside it is allowed. The row count comes
// from the buffer's size, and the stride must not be zero.
void fill(std::vector<uint32_t> &pixels, int stride, Rect rect, uint32_t color) {
    int rows = static_cast<int>(pixels.size()) / stride;
    for (int y = std::max(rect.y, 0); y < std::min(rect.y + rect.height, rows); y++)
        for (int x = std::max(rect.x, 0); x < std::min(rect.x + rect.width, stride); x++)
            pixels[static_cast<size_t>(y) * stride + x] = color;
}

// Fills the whole box with the border colour and then all but its outer pixel with the inner one,
// which leaves a border one pixel wide.
void frame(std::vector<uint32_t> &pixels, int stride, Rect rect, uint32_t color, uint32_t inside) {
    fill(pixels, stride, rect, color);
    fill(pixels, stride, Rect{rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2}, inside);
}

// Words to rows no wider than the width; a word wider than a row is broken between characters.
std::vector<std::string> wrap(const SystemViewFont &font, const std::string &text, int width) {
    std::vector<std::string> rows;
    std::string row;
    size_t start = 0;
    // The start may equal the size, for empty text or a trailing space. Empty text therefore gives
    // one empty row, so callers can rely on at least one row and a blank line keeps its height.
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // With room for ten equal characters, "one two three" joins to "one two" (7), then "one
        // two three" (13) is too wide: "one two" is stored and "three" begins the next row.
        std::string joined = row.empty() ? word : row + " " + word;
        if (font.width(joined) <= width) {
            row = joined;
        } else {
            if (!row.empty()) rows.push_back(row);
            row.clear();
            for (size_t at = 0; at < word.size();) {
                // One character: its lead byte and the continuation bytes after it.
                size_t next = at + 1;
                while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80)
                    next++;
                std::string piece = word.substr(at, next - at);
                // A character wider than the whole row still gets a row of its own, since an empty
                // row is never stored here, and the loop always moves on.
                if (!row.empty() && font.width(row + piece) > width) {
                    rows.push_back(row);
                    row.clear();
                }
                row += piece;
                at = next;
            }
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    rows.push_back(row);
    return rows;
}

// Splits at tabs and keeps empty parts: "a\t\tb" gives "a", "" and "b". There is always at least
// one part, so front() and back() are valid.
std::vector<std::string> columns(const std::string &text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t tab = text.find('\t', start);
        parts.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return parts;
        start = tab + 1;
    }
}

} // namespace

// The desktop window of a shown view: its layout, drawn pixels and the state of the mouse and scrolling.
class SystemViewController::Window {
public:
    ~Window() {
        if (native != nullptr) SDL_DestroyWindow(native);
    }

    // Draws the content, the field of that index with the focus.
    void render(const Content &content, size_t focus) {
        const SystemViewFont &body = bodyFont();
        int inner = WIDTH - 2 * PADDING;
        struct Row {
            std::string text;
            LineStyle style;
        };
        std::vector<Row> rows;
        for (const Line &line : content.lines) {
            const SystemViewFont &font = line.style == LineStyle::Heading ? headingFont() : body;
            // Lines with columns are not wrapped: their parts go to fixed places in one row.
            if (line.text.find('\t') != std::string::npos) {
                rows.push_back(Row{line.text, line.style});
                continue;
            }
            for (std::string &row : wrap(font, line.text, inner))
                rows.push_back(Row{std::move(row), line.style});
        }
        // One height for all rows, headings included, taken from the body font. The minimum keeps
        // it positive when no font was loaded.
        int rowHeight = std::max(body.lineHeight(), 1) + 4;
        int visible = std::min<int>(static_cast<int>(rows.size()), VISIBLE_ROWS);
        // With 20 rows and 14 in view, scroll runs from 0 to 6. It is clamped on each drawing
        // because the content may have become shorter since the last one.
        maxScroll = std::max(0, static_cast<int>(rows.size()) - VISIBLE_ROWS);
        scroll = std::clamp(scroll, 0, maxScroll);

        int fieldsHeight = 0;
        for (const Field &field : content.fields)
            fieldsHeight += fieldHeight(field, rowHeight) + GAP;
        std::vector<std::string> titleRows = wrap(titleFont(), content.title, inner);
        int titleHeight = static_cast<int>(titleRows.size()) * (titleFont().lineHeight() + 2);
        // The window is as tall as its content. With a title of 28 pixels, three rows of 24 and no
        // fields: 20 + 28 + 12 + 72 + 12 + 36 + 20 = 200.
        height = PADDING + titleHeight + GAP + visible * rowHeight + (visible > 0 ? GAP : 0) + fieldsHeight +
                 BUTTON_HEIGHT + PADDING;
        pixels.assign(static_cast<size_t>(WIDTH) * height, BACKGROUND);

        int y = PADDING;
        for (const std::string &row : titleRows) {
            // draw takes the baseline, not the top of the row, hence the added ascent.
            titleFont().draw(pixels, WIDTH, PADDING, y + titleFont().ascent(), row, TEXT);
            y += titleFont().lineHeight() + 2;
        }
        y += GAP;
        for (int i = 0; i < visible; i++) {
            const Row &row = rows[static_cast<size_t>(scroll + i)];
            const SystemViewFont &font = row.style == LineStyle::Heading ? headingFont() : body;
            uint32_t color = row.style == LineStyle::Dim ? DIM : row.style == LineStyle::Error ? ERROR_TEXT : TEXT;
            std::vector<std::string> parts = columns(row.text);
            int baseline = y + body.ascent();
            font.draw(pixels, WIDTH, PADDING, baseline, parts.front(), color);
            // Only the parts between the first and the last. For "a\tb\tc", b starts at x = 68 and
            // c ends at the right padding; for "a\tb" nothing is drawn here and b goes to the
            // right.
            for (size_t k = 1; k + 1 < parts.size(); k++)
                font.draw(pixels, WIDTH, PADDING + MIDDLE_COLUMN * static_cast<int>(k), baseline, parts[k], color);
            if (parts.size() > 1)
                font.draw(pixels, WIDTH, WIDTH - PADDING - font.width(parts.back()), baseline, parts.back(), color);
            y += rowHeight;
        }
        if (maxScroll > 0) {
            // Where the shown rows are among all of them.
            int track = visible * rowHeight;
            // y is already below the rows, so the track begins at y - track. With 28 rows, 14 in
            // view and scroll at 14, the bar starts halfway down and is half the track long.
            int top = y - track + track * scroll / static_cast<int>(rows.size());
            fill(pixels, WIDTH, Rect{WIDTH - 6, top, 3, std::max(8, track * visible / static_cast<int>(rows.size()))},
                 DIM);
        }
        if (visible > 0) y += GAP;

        // The rectangles keep the order of the content's fields, so an index found by hit is also
        // the field's index.
        fields.assign(content.fields.size(), Rect{});
        for (size_t i = 0; i < content.fields.size(); i++) {
            const Field &field = content.fields[i];
            int left = PADDING;
            if (!field.label.empty()) {
                body.draw(pixels, WIDTH, left, y + (FIELD_HEIGHT + body.ascent()) / 2 - 2, field.label, TEXT);
                left += body.width(field.label) + 8;
            }
            // The box takes what the label leaves: a label 60 pixels wide puts it at x = 20 + 60 +
            // 8 = 88 with a width of 520 - 20 - 88 = 412.
            fields[i] = Rect{left, y, WIDTH - PADDING - left, fieldHeight(field, rowHeight)};
            drawField(fields[i], field, i == focus, rowHeight);
            y += fields[i].height + GAP;
        }

        buttons.assign(content.buttons.size(), Rect{});
        int right = WIDTH - PADDING;
        // Placed from the right edge leftwards, so the last button is rightmost. The test comes
        // before the decrement, which lets the unsigned index stop after 0 without wrapping. Each
        // rectangle is stored under the button's own index, which press expects.
        for (size_t i = content.buttons.size(); i-- > 0;) {
            const std::string &label = content.buttons[i];
            bool confirm = static_cast<int>(i) == content.confirm;
            const SystemViewFont &font = confirm ? headingFont() : body;
            int width = std::max(BUTTON_MIN_WIDTH, font.width(label) + 32);
            Rect button{right - width, y, width, BUTTON_HEIGHT};
            buttons[i] = button;
            bool down = pressed == static_cast<int>(i);
            frame(pixels, WIDTH, button, confirm ? ACCENT : BORDER,
                  confirm ? (down ? 0xFF084CA8 : ACCENT) : (down ? 0xFFC4C4CC : BUTTON));
            font.draw(pixels, WIDTH, button.x + (width - font.width(label)) / 2,
                      y + (BUTTON_HEIGHT + body.ascent()) / 2 - 2, label, confirm ? 0xFFFFFFFF : TEXT);
            right -= width + GAP;
        }
    }

    // The 12 extra pixels are 6 above and 6 below the text: 5 rows of 24 give 132. render uses
    // this both for the window's height and for the box, which must agree.
    static int fieldHeight(const Field &field, int rowHeight) {
        return field.rows > 1 ? field.rows * rowHeight + 12 : FIELD_HEIGHT;
    }

    // The field's box with its text; the focused one framed in the accent colour, with the caret at the end.
    void drawField(Rect box, const Field &field, bool focused, int rowHeight) {
        const SystemViewFont &body = bodyFont();
        frame(pixels, WIDTH, box, focused ? ACCENT : BORDER, FIELD);
        const UITextField &edited = *field.text;
        int room = box.width - 16;
        int x = box.x + 8;
        if (field.rows > 1) {
            // Each line wrapped; the last rows shown, where the caret is.
            std::vector<std::string> rows;
            std::string text = utf::toUtf8(edited.text());
            size_t start = 0;
            while (true) {
                size_t end = text.find('\n', start);
                std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
                // Text with CRLF line ends is split at the line feed, so the carriage return is
                // dropped here and not drawn.
                if (!line.empty() && line.back() == '\r') line.pop_back();
                for (std::string &row : wrap(body, line, room))
                    rows.push_back(std::move(row));
                if (end == std::string::npos) break;
                start = end + 1;
            }
            // With 9 wrapped rows in a field of 5, first is 4 and rows 4 to 8 are drawn.
            size_t first = rows.size() > static_cast<size_t>(field.rows) ? rows.size() - field.rows : 0;
            int baseline = box.y + 6 + body.ascent();
            for (size_t i = first; i < rows.size(); i++, baseline += rowHeight)
                body.draw(pixels, WIDTH, x, baseline, rows[i], TEXT);
            // The loop left the baseline one row below the last one drawn, so one row height is
            // taken back before the ascent gives the caret's top. rows is never empty, as wrap
            // gives a row even for an empty line.
            if (focused)
                fill(pixels, WIDTH,
                     Rect{x + body.width(rows.back()) + 1, baseline - rowHeight - body.ascent(), 2, body.lineHeight()},
                     ACCENT);
            return;
        }
        std::u16string units = edited.text();
        // Masked before anything is measured or drawn, so the trimming and the caret below follow
        // the bullets and not the hidden text. There is one bullet for each UTF-16 unit.
        if (edited.secureTextEntry) units.assign(units.size(), u'\u2022');
        std::string shown = utf::toUtf8(units);
        // The end of a long text, where the caret is.
        while (!units.empty() && body.width(shown) > room) {
            // A leading high surrogate goes together with the unit after it; half a pair left in
            // front could not be turned into a character.
            units.erase(0, units.size() >= 2 && units[0] >= 0xD800 && units[0] <= 0xDBFF ? 2 : 1);
            shown = utf::toUtf8(units);
        }
        int baseline = box.y + (FIELD_HEIGHT + body.ascent()) / 2 - 2;
        if (units.empty() && !edited.placeholder.empty())
            body.draw(pixels, WIDTH, x, baseline, edited.placeholder, DIM);
        else
            body.draw(pixels, WIDTH, x, baseline, shown, TEXT);
        // In an empty field the caret stands at the start, in front of the placeholder.
        int caret = x + (units.empty() ? 0 : body.width(shown)) + 1;
        if (focused) fill(pixels, WIDTH, Rect{caret, box.y + 8, 2, FIELD_HEIGHT - 16}, ACCENT);
    }

    // Opens the window over the application's, or shows the new pixels in it.
    void present(const std::string &title) {
        // Without video nothing is opened, but render has already set the rectangles, so
        // buttonCentre and fieldCentre still answer.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
        if (native == nullptr) {
            // Drawn in software: SDL would otherwise make a GL renderer of its own for the window's pixels, beside
            // the application's GL context.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            native = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WIDTH, height,
                                      SDL_WINDOW_SHOWN);
            if (native == nullptr) return;
            UIApplication *application = UIApplication::sharedApplication();
            std::shared_ptr<UIWindow> parent = application != nullptr ? application->keyWindow() : nullptr;
            // Modal for the application's window when there is one; otherwise it opens as a plain
            // window.
            if (parent != nullptr && parent->nativeWindow() != nullptr)
                SDL_SetWindowModalFor(native, parent->nativeWindow());
            SDL_RaiseWindow(native);
        } else {
            int width = 0, shownHeight = 0;
            SDL_GetWindowSize(native, &width, &shownHeight);
            if (shownHeight != height) SDL_SetWindowSize(native, WIDTH, height);
        }
        // Asked for each time, after any resize: SDL's earlier window surface is no longer valid
        // once the window's size changes.
        SDL_Surface *target = SDL_GetWindowSurface(native);
        if (target == nullptr) return;
        // The surface refers to the pixels without copying them, at 520 * 4 = 2080 bytes a row, so
        // the buffer must not be resized until it is freed.
        SDL_Surface *source =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), WIDTH, height, 32, WIDTH * 4, SDL_PIXELFORMAT_ARGB8888);
        if (source == nullptr) return;
        SDL_BlitSurface(source, nullptr, target, nullptr);
        SDL_FreeSurface(source);
        SDL_UpdateWindowSurface(native);
    }

    // The button, or the field, at a point; -1 for none.
    static int hit(const std::vector<Rect> &rects, int x, int y) {
        for (size_t i = 0; i < rects.size(); i++)
            if (rects[i].contains(x, y)) return static_cast<int>(i);
        return -1;
    }

    // Null until present first succeeds in opening the window; owned and destroyed with this
    // object.
    SDL_Window *native = nullptr;
    int height = 0;
    // WIDTH * height pixels, row by row from the top, rebuilt in full by render.
    std::vector<uint32_t> pixels;
    // Where the last render put the buttons and the fields, in window pixels; empty before it.
    std::vector<Rect> buttons;
    std::vector<Rect> fields;
    // The index of the first row in view. Input clamps it against maxScroll of the last render,
    // and render clamps it again.
    int scroll = 0;
    int maxScroll = 0;
    // The button under the held left mouse button, drawn darker, or -1.
    int pressed = -1;
};

// The flag is shared, so a thread that holds a copy can still set it after the view has gone.
SystemViewController::SystemViewController() : changed_(std::make_shared<std::atomic<bool>>(true)) {}

SystemViewController::~SystemViewController() {
    closeWindow();
}

void SystemViewController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    std::vector<SystemViewController *> &views = shownViews();
    // A view that appears again while listed keeps its place and is not entered twice.
    if (std::find(views.begin(), views.end(), this) == views.end()) views.push_back(this);
    window_ = std::make_unique<Window>();
    // Cleared before the content is read: a change marked by another thread during the drawing
    // stays set, and displayShown draws it next time.
    changed_->store(false);
    Content shown = content();
    window_->render(shown, focus_);
    window_->present(shown.title);
    // Typing reaches the desktop window only while the keyboard's text input is on.
    if (!shown.fields.empty() && SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void SystemViewController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    closeWindow();
    if (answered_) return;
    Content shown = content();
    // Dismissed from outside without an answer, the view answers with its cancel button, or with
    // its sole button when it has no cancel. With neither, -1 makes press do nothing.
    press(shown.cancel >= 0 ? shown.cancel : shown.buttons.size() == 1 ? 0 : -1);
}

// May be called again for a view already off the list: the erase then removes nothing and the
// reset has no effect.
void SystemViewController::closeWindow() {
    std::vector<SystemViewController *> &views = shownViews();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    window_.reset();
}

void SystemViewController::press(int button) {
    if (answered_ || button < 0) return;
    // Set before perform, so that a refusal, which leaves the view up, is followed by a redraw
    // that can show the reason.
    changed_->store(true);
    // The answer may dismiss the view and so end it, when only its presenter held it.
    std::shared_ptr<SystemViewController> keep = weak_from_this().lock();
    if (!perform(button)) return;
    // Set before answer: if the answer dismisses the view, viewDidDisappear finds it answered and
    // does not press cancel as well.
    answered_ = true;
    answer(button);
    // Never left up with nothing more to answer.
    if (presentingViewController() != nullptr) dismissViewController(false, nullptr);
}

// With equal titles the first button is pressed. True means that the button was found, even when
// perform then refuses it.
bool SystemViewController::tap(const std::string &button) {
    if (answered_) return false;
    Content shown = content();
    auto found = std::find(shown.buttons.begin(), shown.buttons.end(), button);
    if (found == shown.buttons.end()) return false;
    press(static_cast<int>(found - shown.buttons.begin()));
    return true;
}

uint32_t SystemViewController::windowId() const {
    // SDL gives no window the id 0, so 0 can stand for none.
    return window_ != nullptr && window_->native != nullptr ? SDL_GetWindowID(window_->native) : 0;
}

bool SystemViewController::buttonCentre(const std::string &button, int &x, int &y) const {
    if (window_ == nullptr) return false;
    Content shown = const_cast<SystemViewController *>(this)->content();
    // The titles are the current content's but the rectangles the last drawing's, and their counts
    // may differ, so the loop is bound by both.
    for (size_t i = 0; i < shown.buttons.size() && i < window_->buttons.size(); i++) {
        if (shown.buttons[i] != button) continue;
        x = window_->buttons[i].x + window_->buttons[i].width / 2;
        y = window_->buttons[i].y + window_->buttons[i].height / 2;
        return true;
    }
    return false;
}

bool SystemViewController::fieldCentre(size_t field, int &x, int &y) const {
    if (window_ == nullptr || field >= window_->fields.size()) return false;
    x = window_->fields[field].x + window_->fields[field].width / 2;
    y = window_->fields[field].y + window_->fields[field].height / 2;
    return true;
}

std::vector<uint32_t> SystemViewController::windowPixels(int &width, int &height) const {
    // Both sizes stay 0 on each path that returns no pixels.
    width = height = 0;
    SDL_Surface *surface =
        window_ != nullptr && window_->native != nullptr ? SDL_GetWindowSurface(window_->native) : nullptr;
    if (surface == nullptr) return {};
    SDL_Surface *converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (converted == nullptr) return {};
    std::vector<uint32_t> pixels(static_cast<size_t>(converted->w) * converted->h);
    SDL_LockSurface(converted);
    for (int y = 0; y < converted->h; y++) {
        // Rows are copied one by one because a surface's pitch may be more than its width times
        // four.
        const auto *row = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(converted->pixels) +
                                                             static_cast<size_t>(y) * converted->pitch);
        std::copy(row, row + converted->w, pixels.begin() + static_cast<ptrdiff_t>(y) * converted->w);
    }
    SDL_UnlockSurface(converted);
    width = converted->w;
    height = converted->h;
    SDL_FreeSurface(converted);
    return pixels;
}

SystemViewController *SystemViewController::shown() {
    std::vector<SystemViewController *> &views = shownViews();
    return views.empty() ? nullptr : views.back();
}

UITextField *SystemViewController::focused(const Content &shown) {
    if (shown.fields.empty()) return nullptr;
    // The content may have fewer fields than when the focus was set. Clamping here keeps focus_ a
    // valid index for the callers that use it next.
    focus_ = std::min(focus_, shown.fields.size() - 1);
    return shown.fields[focus_].text;
}

void SystemViewController::key(const SDL_Event &event) {
    Content shown = content();
    SDL_Scancode code = event.key.keysym.scancode;
    bool repeat = event.key.repeat != 0;
    SDL_Keymod mod = static_cast<SDL_Keymod>(event.key.keysym.mod);
    // The sole button stands in for a missing confirm or cancel button; with several, -1 leaves
    // the key without effect.
    int only = shown.buttons.size() == 1 ? 0 : -1;
    UITextField *field = focused(shown);
    bool lines = field != nullptr && shown.fields[focus_].rows > 1;
    switch (code) {
    case SDL_SCANCODE_ESCAPE:
        // Repeats are ignored, so an Escape held down since before the view appeared does not
        // cancel it.
        if (!repeat) press(shown.cancel >= 0 ? shown.cancel : only);
        return;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        // With Ctrl held it confirms from any field, as a desktop's mail program sends.
        if ((mod & KMOD_CTRL) != 0) field = nullptr;
        if (field != nullptr && lines) {
            field->insertText(u"\n");
            changed_->store(true);
        } else if (field != nullptr && focus_ + 1 < shown.fields.size()) {
            focus_++;
            changed_->store(true);
        } else if (!repeat) {
            press(shown.confirm >= 0 ? shown.confirm : only);
        }
        return;
    case SDL_SCANCODE_TAB:
        if (field != nullptr) {
            size_t count = shown.fields.size();
            // Adding count - 1 steps back without going below zero: with 3 fields, Shift+Tab from
            // 0 gives (0 + 2) % 3 = 2.
            focus_ = (focus_ + ((mod & KMOD_SHIFT) != 0 ? count - 1 : 1)) % count;
            changed_->store(true);
        }
        return;
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_PAGEUP:
    case SDL_SCANCODE_PAGEDOWN: {
        int step = code == SDL_SCANCODE_UP ? -1 : code == SDL_SCANCODE_DOWN ? 1 : 0;
        if (step == 0) step = code == SDL_SCANCODE_PAGEUP ? -VISIBLE_ROWS : VISIBLE_ROWS;
        if (window_ != nullptr) window_->scroll = std::clamp(window_->scroll + step, 0, window_->maxScroll);
        changed_->store(true);
        return;
    }
    default:
        break;
    }
    // What follows edits the focused field. Typed characters do not come this way but as text
    // input events, which route inserts.
    if (field == nullptr) return;
    bool paste =
        (code == SDL_SCANCODE_V && (mod & KMOD_CTRL) != 0) || (code == SDL_SCANCODE_INSERT && (mod & KMOD_SHIFT) != 0);
    if (code == SDL_SCANCODE_BACKSPACE) {
        field->deleteBackward();
    } else if (paste) {
        // Into a field of one line, the clipboard's line breaks become spaces.
        std::string text = UIPasteboard::generalPasteboard().string().value_or("");
        // Changing single bytes is sound in UTF-8, where characters of several bytes contain no
        // ASCII values. Tabs become spaces in fields of several lines too.
        for (char &c : text)
            if (c == '\t' || (!lines && (c == '\r' || c == '\n'))) c = ' ';
        if (!text.empty()) field->insertText(utf::toUtf16(text));
    } else {
        return;
    }
    changed_->store(true);
}

bool SystemViewController::route(const SDL_Event &event) {
    if (event.type == SDL_WINDOWEVENT) {
        for (SystemViewController *view : shownViews()) {
            // A view whose window was not opened has the id 0 and must not match an event that
            // carries 0.
            if (view->windowId() == 0 || event.window.windowID != view->windowId()) continue;
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                Content shown = view->content();
                view->press(shown.cancel >= 0 ? shown.cancel : shown.buttons.size() == 1 ? 0 : -1);
            } else {
                view->changed_->store(true);
            }
            // Returns without another step of the loop, since press may have taken the view off
            // the list being walked.
            return true;
        }
        return false;
    }
    SystemViewController *top = shown();
    switch (event.type) {
    // A release goes where its press went: the application keeps no key or finger down for ever.
    case SDL_KEYUP:
        // Looked up before asking whether a view is shown, because the press may have closed the
        // last one.
        return heldKeys().erase(event.key.keysym.scancode) > 0;
    case SDL_MOUSEBUTTONUP: {
        bool held = event.button.button == SDL_BUTTON_LEFT && std::exchange(heldMouse, false);
        // The application saw this press, so it gets the release as well, even when a view has
        // come up in between.
        if (!held) return false;
        if (top != nullptr && top->window_ != nullptr && event.button.windowID == top->windowId()) {
            int pressed = std::exchange(top->window_->pressed, -1);
            top->changed_->store(true);
            // A click counts only if the release lands on the button that was pressed; moving off
            // it first gives it up. press comes last because it may end the view.
            if (pressed >= 0 && pressed == Window::hit(top->window_->buttons, event.button.x, event.button.y))
                top->press(pressed);
        }
        return true;
    }
    default:
        break;
    }
    if (top == nullptr) return false;
    switch (event.type) {
    case SDL_KEYDOWN:
        // Recorded before the key is handled, as handling it may close the view.
        heldKeys().insert(event.key.keysym.scancode);
        top->key(event);
        return true;
    case SDL_TEXTINPUT:
        // The content is a temporary, but the field it points to is not owned by it and can be
        // used after it is gone.
        if (UITextField *field = top->focused(top->content())) {
            field->insertText(utf::toUtf16(event.text.text));
            top->changed_->store(true);
        }
        return true;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT) return true;
        heldMouse = true;
        if (top->window_ != nullptr && event.button.windowID == top->windowId()) {
            top->window_->pressed = Window::hit(top->window_->buttons, event.button.x, event.button.y);
            int field = Window::hit(top->window_->fields, event.button.x, event.button.y);
            if (field >= 0) top->focus_ = static_cast<size_t>(field);
            top->changed_->store(true);
        }
        return true;
    case SDL_MOUSEWHEEL:
        if (top->window_ != nullptr) {
            // SDL counts a turn away from the user as positive, which scrolls towards the first
            // row: y = 1 gives a step of -1. A flipped wheel reports the opposite sign.
            int step = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? event.wheel.y : -event.wheel.y;
            top->window_->scroll = std::clamp(top->window_->scroll + step, 0, top->window_->maxScroll);
            top->changed_->store(true);
        }
        return true;
    // Taken without effect, so the application does not react to pointer or touch movement behind
    // the view. Other types, such as a request to quit, go through to it.
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    case SDL_MULTIGESTURE:
    case SDL_TEXTEDITING:
        return true;
    default:
        return false;
    }
}

void SystemViewController::displayShown() {
    // Copied: drawing asks the views for their content, which may change the list.
    std::vector<SystemViewController *> views = shownViews();
    for (SystemViewController *view : views) {
        // The flag is cleared before the content is read, as in viewDidAppear, so a change
        // arriving during the drawing is not lost.
        if (view->window_ == nullptr || !view->changed_->exchange(false)) continue;
        Content shown = view->content();
        view->window_->render(shown, view->focus_);
        view->window_->present(shown.title);
    }
}

void SystemViewController::closeWindows() {
    // Only the windows go; the views live on unanswered, and a later closeWindow on them has
    // nothing left to do.
    for (SystemViewController *view : shownViews())
        view->window_.reset();
    shownViews().clear();
    heldKeys().clear();
    heldMouse = false;
}

} // namespace platform
