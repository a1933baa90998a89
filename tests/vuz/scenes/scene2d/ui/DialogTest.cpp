#include "vuz/scenes/scene2d/ui/Dialog.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/TempFiles.h"
#include "support/scene/BuiltInFont.h"
#include "support/scene/DrawnScene.h"
#include "support/scene/LayoutStubs.h"
#include "support/scene/SceneFixture.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/utils/BaseDrawable.h"

namespace vuz {
namespace {

using test::errorMessageOf;

constexpr int KEY_ESCAPE = 111;

// A dialog that records its results, and cancels them while told to.
class RecordingDialog : public Dialog {
public:
    using Dialog::Dialog;
    std::vector<std::string> results;
    bool keepOpen = false;

    void result(const Ref<Object> &object) override {
        results.push_back(object ? object->toString() : "null");
        if (keepOpen) cancel();
    }
};

// A result object that shows its name.
class Named : public Object {
public:
    explicit Named(std::string name) : name_(std::move(name)) {}
    std::string toString() const override { return name_; }

private:
    std::string name_;
};

Ref<Object> namedValue(const std::string &name) {
    return make<Named>(name);
}

// A skin with default window, label and text button styles over the built-in font.
class DialogTest : public test::SceneTest {
protected:
    DialogTest() {
        auto windowStyle = make<Window::WindowStyle>(font, Color(1, 1, 1, 1), nullptr);
        skin->add("default", windowStyle);
        skin->add("default", make<Label::LabelStyle>(font, Color(1, 1, 1, 1)));
        skin->add("default", make<TextButton::TextButtonStyle>(nullptr, nullptr, nullptr, font));
        dialog = make<RecordingDialog>("", skin);
    }
    ~DialogTest() override { font->dispose(); }

    // A button of the button table, pressed and released in place.
    void click(Actor &actor) {
        dialog->validate();
        Vector2 point(actor.getWidth() / 2, actor.getHeight() / 2);
        actor.localToStageCoordinates(point);
        touchDown(point.x, point.y);
        touchUp(point.x, point.y);
    }
    // The fade takes 0.4 s; the listener's and the dialog's removal a frame each after it.
    void fadeOut() {
        for (int i = 0; i < 6; i++)
            stage->act(0.1f);
    }
    void fadeIn() {
        stage->act(0);
        stage->act(0.4f);
    }
    // A button with a size of its own.
    Ref<Button> plainButton() {
        auto up = make<BaseDrawable>();
        up->setMinSize(20, 20);
        return make<Button>(up);
    }

    test::TempFiles files;
    Ref<BitmapFont> font = test::builtInFont();
    Ref<Skin> skin = make<Skin>();
    Ref<RecordingDialog> dialog;
};

TEST_F(DialogTest, ButtonsGiveTheirResultsAndHide) {
    auto plain = plainButton();
    dialog->text("Sure?").button("Yes", namedValue("yes")).button("No", namedValue("no")).button(plain);
    auto loose = plainButton();
    dialog->getButtonTable()->add(loose); // no result recorded
    dialog->show(*stage);
    fadeIn();
    Table &buttons = *dialog->getButtonTable();
    EXPECT_EQ(buttons.getCells().size, 4);

    click(*loose);
    EXPECT_TRUE(dialog->results.empty());
    click(*buttons.getChild(1));
    EXPECT_EQ(dialog->results, (std::vector<std::string>{"no"}));
    EXPECT_NE(dialog->getStage(), nullptr); // fading out
    fadeOut();
    EXPECT_EQ(dialog->getStage(), nullptr);

    // A null result counts as recorded; cancel keeps the dialog open for that activation only.
    dialog->show(*stage);
    fadeIn();
    dialog->keepOpen = true;
    click(*plain);
    EXPECT_EQ(dialog->results.back(), "null");
    fadeOut();
    EXPECT_NE(dialog->getStage(), nullptr);
    dialog->keepOpen = false;
    click(*buttons.getChild(0));
    EXPECT_EQ(dialog->results.back(), "yes");
    fadeOut();
    EXPECT_EQ(dialog->getStage(), nullptr);
}

TEST_F(DialogTest, AKeyGivesItsResultOnTheNextFrame) {
    dialog->key(KEY_ESCAPE, namedValue("escape"));
    dialog->show(*stage);
    stage->keyDown(29); // another key
    EXPECT_TRUE(dialog->results.empty());
    stage->keyDown(KEY_ESCAPE);
    EXPECT_TRUE(dialog->results.empty()); // not during the key-down
    app.frame();
    EXPECT_EQ(dialog->results, (std::vector<std::string>{"escape"}));
    fadeOut();
    EXPECT_EQ(dialog->getStage(), nullptr);
}

TEST_F(DialogTest, ShowingCentresFadesInAndTakesTheFoci) {
    auto field = test::actorAt(0, 0, 10, 10, "field");
    stage->addActor(field);
    stage->setKeyboardFocus(field.get());
    stage->setScrollFocus(field.get());
    dialog->getContentTable()->add(test::stub(101, 20));
    dialog->show(*stage);
    EXPECT_EQ(dialog->getWidth(), 101);
    EXPECT_EQ(dialog->getX(), 270); // 269.5 rounded half up
    EXPECT_EQ(dialog->getY(), std::floor((480 - dialog->getHeight()) / 2 + 0.5f));
    EXPECT_EQ(stage->getKeyboardFocus(), dialog.get());
    EXPECT_EQ(stage->getScrollFocus(), dialog.get());
    stage->act(0.1f); // the alpha goes to 0, then fades in over 0.4 s
    EXPECT_EQ(dialog->getColor().a, 0);
    stage->act(0.2f);
    EXPECT_FLOAT_EQ(dialog->getColor().a, 0.5f);
    stage->act(0.2f);
    EXPECT_EQ(dialog->getColor().a, 1);

    // Focus stays inside the modal dialog, except going back to what had it before.
    auto other = test::actorAt(50, 0, 10, 10, "other");
    stage->addActor(other);
    dialog->toFront();
    EXPECT_FALSE(stage->setKeyboardFocus(other.get()));
    EXPECT_EQ(stage->getKeyboardFocus(), dialog.get());
    dialog->hide();
    EXPECT_EQ(stage->getKeyboardFocus(), field.get());
    EXPECT_EQ(stage->getScrollFocus(), field.get());

    // A previous focus that left the stage meanwhile is not given the focus back.
    dialog->show(*stage);
    field->remove();
    dialog->hide();
    EXPECT_EQ(stage->getKeyboardFocus(), nullptr);
    EXPECT_EQ(stage->getScrollFocus(), nullptr);
}

TEST_F(DialogTest, TouchesDuringTheFadeOutReachNothing) {
    std::vector<std::string> heard;
    auto button = plainButton();
    dialog->button(button, namedValue("b"));
    dialog->show(*stage);
    fadeIn();
    dialog->hide();
    button->addListener(make<test::LoggingListener>(heard, "button"));
    click(*button);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(dialog->results.empty());

    // Shown again while fading: back at once, touches pass again.
    dialog->show(*stage);
    fadeIn();
    EXPECT_EQ(dialog->getColor().a, 1);
    click(*button);
    EXPECT_FALSE(heard.empty());
    EXPECT_EQ(dialog->results, (std::vector<std::string>{"b"}));
}

TEST_F(DialogTest, TextAndTextButtonsNeedASkin) {
    auto bare = make<RecordingDialog>("", make<Window::WindowStyle>(font, Color(1, 1, 1, 1), nullptr));
    const std::string message = "This method may only be used if the dialog was constructed with a Skin.";
    EXPECT_EQ(errorMessageOf([&] { bare->text("x"); }), message);
    EXPECT_EQ(errorMessageOf([&] { bare->button("x"); }), message);
    EXPECT_FALSE(bare->getContentTable()->hasChildren());
    EXPECT_FALSE(bare->getButtonTable()->hasChildren());
    bare->text("x", skin->get<Label::LabelStyle>());
    EXPECT_TRUE(bare->getContentTable()->hasChildren());
    EXPECT_TRUE(bare->isModal());
    // Hidden without an action, the dialog leaves at once.
    bare->show(*stage, nullptr);
    bare->hide(nullptr);
    EXPECT_EQ(bare->getStage(), nullptr);
}

} // namespace
} // namespace vuz

namespace vuz {
namespace {

class DialogDrawTest : public ::testing::Test, public test::DrawnScene {
protected:
    ~DialogDrawTest() override { font->dispose(); }

    test::TempFiles files;
    Ref<BitmapFont> font = test::builtInFont();
};

TEST_F(DialogDrawTest, ShownCentredWithItsTextAndButtons) {
    auto frame = fill(0, 0, 1);
    frame->setTopHeight(16);
    frame->setLeftWidth(2);
    frame->setRightWidth(2);
    frame->setBottomHeight(2);
    auto dialog = make<Dialog>("Q", make<Window::WindowStyle>(font, Color(1, 1, 1, 1), frame));
    dialog->text("Ab", make<Label::LabelStyle>(font, Color(1, 1, 0, 1)));
    dialog->button("M", nullptr, make<TextButton::TextButtonStyle>(fill(0, 1, 0), nullptr, nullptr, font));
    dialog->show(*stage);
    stage->act(0);
    stage->act(0.4f); // faded in
    draw();
    screenshot("widgets-dialog");

    // Centred: as much grey on the left as on the right.
    int left = 0, right = 0;
    while (gl.pixel(left, 32) == GREY)
        left++;
    while (gl.pixel(SIZE - 1 - right, 32) == GREY)
        right++;
    EXPECT_LE(std::abs(left - right), 1);
    EXPECT_GT(gl.count(GREEN), 20); // the button's background
    int yellow = 0;
    for (uint32_t pixel : gl.pixels())
        yellow += (pixel >> 24) > 0x80 && ((pixel >> 16) & 0xff) > 0x80 && ((pixel >> 8) & 0xff) < 0x80;
    EXPECT_GT(yellow, 5); // the text
}

} // namespace
} // namespace vuz
