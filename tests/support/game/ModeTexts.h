#pragma once
// What the ways to play show and save, as text for the tests: the titles of the queued menus and a mode's
// members of the save text, written with the save's own mapper.
//
//     EXPECT_EQ(test::menuTitles(*mode), std::vector<std::string>{"MENU_CONDUCT_TITLE"});
//     EXPECT_EQ(test::savedText(*mode), "{depth:1,...}");

#include <string>
#include <vector>

#include "engine/Mode.h"
#include "engine/menu/GameMenu.h"
#include "engine/world/J.h"
#include "game/upgrades/Choice.h"
#include "vuz/utils/Json.h"
#include "vuz/utils/StringWriter.h"

namespace zerel::test {

inline std::vector<std::string> menuTitles(Mode &mode) {
    std::vector<std::string> out;
    for (auto &builder : mode.menus.toArray())
        out.push_back(builder->getTitle().value_or(""));
    return out;
}

// The mode's own members in one object, as the save text holds them after the class tag.
inline std::string savedText(vuz::Json::Serializable &mode) {
    auto text = vuz::make<vuz::StringWriter>();
    vuz::Json &json = J::json();
    json.setWriter(text);
    json.writeObjectStart();
    mode.write(json);
    json.writeObjectEnd();
    return text->toString();
}

// An upgrade of the test, in the catalogue while it lives.
class RegisteredChoice {
public:
    explicit RegisteredChoice(vuz::Ref<Choice> choice) : choice(Choice::add(choice)) {}
    ~RegisteredChoice() { Choice::remove(choice); }
    RegisteredChoice(const RegisteredChoice &) = delete;
    RegisteredChoice &operator=(const RegisteredChoice &) = delete;
    vuz::Ref<Choice> choice;
};

} // namespace zerel::test
