#pragma once
// The fixture of the text widget tests: the scene fixture's stage fed by the headless input, a field style
// over the fixed-width test font (MonoFont.h) with recording cursor and selection drawables, and helpers that
// type characters and press keys as a user does (each key down and up delivered in its own frame).

#include <initializer_list>
#include <string_view>

#include "support/scene/LayoutStubs.h"
#include "support/scene/MonoFont.h"
#include "support/scene/QuadActor.h"
#include "support/scene/SceneFixture.h"
#include "vuz/scenes/scene2d/ui/TextField.h"
#include "vuz/utils/Clipboard.h"

namespace vuz::test {

class TextInputTest : public SceneTest {
protected:
    TextInputTest() {
        app.input().setInputProcessor(stage);
        style->font = font;
        style->fontColor = Color(1, 1, 1, 1);
        style->cursor = cursor;
        style->selection = selection;
    }
    ~TextInputTest() override { page->dispose(); }

    // A widget of the style on the stage, at (x, y) and of the size.
    template <class T> Ref<T> placed(std::string_view text, float x, float y, float width, float height) {
        Ref<T> made = make<T>(text, style);
        made->setBounds(x, y, width, height);
        stage->addActor(made);
        return made;
    }
    // Gives the field the keyboard focus and draws it, as a frame would.
    void focus(const Ref<TextField> &textField) {
        stage->setKeyboardFocus(textField.get());
        textField->draw(*batch, 1);
    }
    void type(std::u16string_view text) {
        for (char16_t c : text)
            stage->keyTyped(c);
    }
    void hold(int key) {
        app.input().pressKey(key);
        app.frame();
    }
    void release(int key) {
        app.input().releaseKey(key);
        app.frame();
    }
    void press(int key) {
        hold(key);
        release(key);
    }
    template <class Keys> void press(const Keys &modifiers, int key) {
        for (int modifier : modifiers)
            hold(modifier);
        press(key);
        for (int modifier : modifiers)
            release(modifier);
    }
    void press(std::initializer_list<int> modifiers, int key) { press<std::initializer_list<int>>(modifiers, key); }
    Clipboard &clipboard() { return *app.getClipboard(); }

    Ref<Texture> page = QuadActor::whiteTexture();
    Ref<BitmapFont> font = monoFont(page);
    Ref<StubDrawable> cursor = make<StubDrawable>(0, 0, 0, 0, 1, 1);
    Ref<StubDrawable> selection = make<StubDrawable>(0, 0, 0, 0);
    Ref<TextField::TextFieldStyle> style = make<TextField::TextFieldStyle>();
};

} // namespace vuz::test
