// Skin files name the styles of the list, select box, progress bar, slider, touchpad and text tooltip by their
// class tags.
#include <gtest/gtest.h>

#include "support/HeadlessApplication.h"
#include "support/scene/SkinFixture.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/scenes/scene2d/ui/List.h"
#include "vuz/scenes/scene2d/ui/ProgressBar.h"
#include "vuz/scenes/scene2d/ui/SelectBox.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/ui/Slider.h"
#include "vuz/scenes/scene2d/ui/TextTooltip.h"
#include "vuz/scenes/scene2d/ui/Touchpad.h"

namespace vuz {
namespace {

// Gives each test a fresh skin over the test atlas, which already holds the drawables and regions;
// fonts and styles are added by the tests, either from JSON or by hand.
class WidgetStylesJsonTest : public test::SkinFixture {
protected:
    // The body of a destructor runs before members and bases are destroyed, so the skin is
    // disposed while app and the base fixture still exist.
    ~WidgetStylesJsonTest() override { skin->dispose(); }

    // Declared ahead of the skin, so it is built before it and destroyed after it.
    test::HeadlessApplication app{nullptr, 64, 64};
    Ref<Skin> skin = make<Skin>(atlas());
};

TEST_F(WidgetStylesJsonTest, EachStyleReadsItsFieldsAndParents) {
    // Entries come before those that name them: font and colour first, the bar style before the
    // slider that has it as parent, the list and scroll pane styles before the select box. The
    // slider's parent has the slider's own name, default-horizontal, so it has to be found among
    // the bar styles and not among the slider styles.
    skin->load(
        skinFile("{ BitmapFont: { default: { file: font.fnt } },"
                 "  Color: { yellow: { r: 1, g: 1, b: 0, a: 1 } },"
                 "  ListStyle: { default: { font: default, fontColorSelected: yellow,"
                 "                          fontColorUnselected: { r: 0, g: 0, b: 1, a: 1 }, selection: plain,"
                 "                          background: frame } },"
                 "  ProgressBarStyle: { default-horizontal: { background: frame, knob: plain } },"
                 "  SliderStyle: { default-horizontal: { parent: default-horizontal, knobOver: frame } },"
                 "  TouchpadStyle: { default: { background: frame, knob: plain } },"
                 "  TextTooltipStyle: { default: { label: { font: default }, background: frame, wrapWidth: 120 } },"
                 "  ScrollPaneStyle: { default: { background: frame } },"
                 "  SelectBoxStyle: { default: { font: default, fontColor: yellow, overFontColor: yellow,"
                 "                               scrollStyle: default, listStyle: default } } }"));
    // Without a name, get looks up the style called default.
    auto list = skin->get<ListBase::ListStyle>();
    EXPECT_EQ(list->font, skin->getFont("default"));
    EXPECT_EQ(list->fontColorSelected, Color(1, 1, 0, 1));
    EXPECT_EQ(list->fontColorUnselected, Color(0, 0, 1, 1));
    EXPECT_EQ(list->selection, skin->getDrawable("plain"));
    // A drawable the JSON leaves out stays null.
    EXPECT_EQ(list->down, nullptr);

    auto bar = skin->get<ProgressBar::ProgressBarStyle>("default-horizontal");
    EXPECT_EQ(bar->knob, skin->getDrawable("plain"));
    auto slider = skin->get<Slider::SliderStyle>("default-horizontal");
    EXPECT_EQ(slider->background, skin->getDrawable("frame")) << "from the bar style it names as parent";
    EXPECT_EQ(slider->knobOver, skin->getDrawable("frame"));
    EXPECT_EQ(skin->get<Touchpad::TouchpadStyle>()->knob, skin->getDrawable("plain"));
    auto tooltip = skin->get<TextTooltip::TextTooltipStyle>();
    EXPECT_EQ(tooltip->label->font, skin->getFont("default")) << "a label style written in place";
    EXPECT_EQ(tooltip->wrapWidth, 120);

    auto selectBox = skin->get<SelectBoxBase::SelectBoxStyle>();
    // Compares pointers: the select box style refers to the very list style loaded above, not to a
    // copy with equal fields.
    EXPECT_EQ(selectBox->listStyle, list);
    EXPECT_EQ(selectBox->scrollStyle->background, skin->getDrawable("frame"));
    EXPECT_EQ(selectBox->overFontColor, Color(1, 1, 0, 1));
    // An omitted colour stays empty, so it can be told apart from a colour that was set.
    EXPECT_EQ(selectBox->disabledFontColor, std::nullopt);

    // Widgets take them from the skin.
    EXPECT_EQ(make<List<std::string>>(skin)->getStyle(), list);
    // No style name is passed: the false argument asks for a slider that is not vertical, which
    // leads to default-horizontal.
    EXPECT_EQ(make<Slider>(0, 1, 0.5f, false, skin)->getStyle(), slider);
    EXPECT_EQ(make<Touchpad>(4, skin)->getPrefWidth(), 12) << "the frame's size";
    EXPECT_EQ(make<SelectBox<std::string>>(skin)->getStyle(), selectBox);
}

TEST_F(WidgetStylesJsonTest, TheSkinSwitchesWidgetsToTheirDisabledStyles) {
    skin->add("default", make<BitmapFont>(files.internal("ui/font.fnt"), skin->getRegion("font"), false));
    auto listStyle =
        make<ListBase::ListStyle>(skin->getFont("default"), Color::WHITE, Color::WHITE, skin->getDrawable("plain"));
    // A copy has equal fields but its own address, so the pointer checks below can tell the
    // disabled style from the normal one.
    auto offList = make<ListBase::ListStyle>(*listStyle);
    // The font, the list style and the touchpad style all go by the name default; the skin keeps
    // names apart by type, so none replaces another.
    skin->add("default", listStyle);
    skin->add("default-disabled", offList);
    auto barStyle = make<Slider::SliderStyle>(), offBar = make<Slider::SliderStyle>();
    skin->add("default-horizontal", barStyle);
    skin->add("default-horizontal-disabled", offBar);
    auto padStyle = make<Touchpad::TouchpadStyle>(), offPad = make<Touchpad::TouchpadStyle>();
    skin->add("default", padStyle);
    skin->add("default-disabled", offPad);

    // The widgets take the normal styles first, because setEnabled starts from the style a widget
    // has now.
    auto list = make<List<std::string>>(skin);
    auto slider = make<Slider>(0, 1, 1, false, skin);
    auto pad = make<Touchpad>(0, skin);
    // The skin finds the name of the widget's current style and looks for the same type under that
    // name with -disabled added: default becomes default-disabled, and default-horizontal becomes
    // default-horizontal-disabled. A style must therefore be registered in the skin for the switch
    // to work.
    skin->setEnabled(*list, false);
    skin->setEnabled(*slider, false);
    skin->setEnabled(*pad, false);
    EXPECT_EQ(list->getStyle(), offList);
    EXPECT_EQ(slider->getStyle(), offBar);
    EXPECT_EQ(pad->getStyle(), offPad);
    // Enabling goes the other way: the suffix is dropped, and default-disabled leads back to the
    // original style object.
    skin->setEnabled(*list, true);
    EXPECT_EQ(list->getStyle(), listStyle);
}

} // namespace
} // namespace vuz
