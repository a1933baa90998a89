#pragma once
// The modal in-game menu: a framed panel centred over the dimmed board on the HUD stage. Its rows scroll when
// it is taller than the screen, but the buttons that end a menu of other rows stay in view under them. Game
// rules never build widgets; they describe a menu as a Builder (a title and plain menu objects) and queue it on
// the running mode; the HUD shows the head of the queue in its one GameMenu, and hiding the menu removes the
// builder and opens the next.
//
//     auto menu = vuz::make<GameMenu::SimpleBuilder>();
//     menu->title("HINT_TITLE").add("A line of text.").add(MenuEvent::OK());
//     World::getNotNullInstance().mode->showMenu(menu);

#include <optional>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/graphics/ColoredTextureRegionDrawable.h"
#include "engine/menu/BaseMenu.h"

namespace zerel {

class Choice;
class Entity;
class Inspectable;

class GameMenu : public BaseMenu {
public:
    class Builder;
    class SimpleBuilder;
    class InspectableBuilder;
    class TitleString;
    class ChoiceDetails;

    // One entry of a menu description: none, a text line, a column of texts, a table of texts, an object
    // (a centred line, upgrade details, an upgrade, a menu event, an entity, a tile) or a picture recipe.
    using MenuObject =
        std::variant<std::monostate, std::string, std::vector<std::string>, std::vector<std::vector<std::string>>,
                     vuz::Ref<vuz::Object>, ColoredTextureRegionDrawable::ColoredTextureRegionDrawableBuilder>;

    static inline bool VERBOSE = false;

    // The full-stage dimming table holding the panel; the stage owns it.
    vuz::Table *dimTable = nullptr;
    vuz::Ref<Builder> builder;
    float maxHeight = 0;
    float centreY = 0;
    // The back key and a tap on the dimmed board close it.
    bool dismissable = false;
    // Under the scrolling rows: the buttons that end the menu, kept in view however long the rows are.
    vuz::Ref<vuz::Table> buttonTable;

    GameMenu(ZerelGame *game, vuz::Stage *stage);

    void resize(float width, float height) override;
    void show() override;
    // Removes the builder from the mode's queue, fades out and shows the next queued menu.
    void hide() override;
    // As hide, then the action; the run that the end of the warrior's interaction writes as the menu hides
    // (on a level without monsters) is written after the action, so it holds what the action changed.
    void hideThen(const std::function<void()> &chosen) override;
    // Hides only a dismissable menu.
    virtual void dismiss();
    // Closes at once, leaving the mode's queue alone.
    virtual void immediateHide();

    // Rows from here on go under the scrolling ones (true) or among them again (false).
    virtual void pinRows(bool pinned);

protected:
    void constructed() override;

private:
    vuz::Cell *buttonCell_ = nullptr;
};

class GameMenu::Builder : public vuz::Object {
public:
    std::optional<std::string> title_;
    std::vector<MenuObject> menuObjects;
    std::optional<std::string> sfxString;
    bool firstButtonAdded = false;

    virtual Builder &add(MenuObject object);
    virtual Builder &setSound(std::optional<std::string> sound);
    virtual void clear();
    // Fills the HUD's game menu with this description and returns it; the caller shows it.
    virtual GameMenu &create();
    virtual void hBarCheck(GameMenu &menu);
    virtual void addHBar(GameMenu &) {}
    const std::optional<std::string> &getTitle() const { return title_; }
    std::string toString() const override { return title_.value_or(""); }
};

class GameMenu::SimpleBuilder : public GameMenu::Builder {
public:
    // Starts a new description: clears everything, the sound too.
    virtual SimpleBuilder &title(std::string text);
    SimpleBuilder &setSound(std::optional<std::string> sound) override;
    SimpleBuilder &add(MenuObject object) override;
    virtual SimpleBuilder &addCenter(std::string text);
    virtual SimpleBuilder &addChoiceDetails(const Choice &choice);
    // The menu of an entity's interactions.
    virtual SimpleBuilder &setInteractable(const vuz::Ref<Entity> &entity);
};

// The inspection of one thing: its name, picture, text lines and detail, and an OK button.
class GameMenu::InspectableBuilder : public GameMenu::Builder {
public:
    virtual InspectableBuilder &setInspectable(Inspectable *inspectable);
};

// A centred line.
class GameMenu::TitleString : public vuz::Object {
public:
    explicit TitleString(std::string string) : string(std::move(string)) {}
    const std::string string;
};

// The plain description row of an upgrade kind.
class GameMenu::ChoiceDetails : public vuz::Object {
public:
    explicit ChoiceDetails(const Choice &choice);
    const std::type_index type;
};

} // namespace zerel
