#pragma once
// A modal in-game menu and the builders that describe one: the mode queues builders, the HUD shows them.

#include <string>
#include <vector>

#include "vuz/utils/Object.h"

namespace zerel {

class Entity;
class Inspectable;

class GameMenu : public vuz::Object {
public:
    // What a menu shows: a title and entries (text lines, menu events, upgrades, other menu objects).
    class Builder : public vuz::Object {
    public:
        Builder &title(std::string text) {
            title_ = std::move(text);
            return *this;
        }
        Builder &add(std::string line) {
            lines.push_back(std::move(line));
            return *this;
        }
        Builder &add(vuz::Ref<vuz::Object> entry) {
            entries.push_back(std::move(entry));
            return *this;
        }
        const std::string &getTitle() const { return title_; }

        std::vector<std::string> lines;
        std::vector<vuz::Ref<vuz::Object>> entries;

    private:
        std::string title_;
    };

    class SimpleBuilder : public Builder {};

    // The inspection of one thing: its name, text and picture.
    class InspectableBuilder : public Builder {
    public:
        InspectableBuilder &setInspectable(Inspectable *inspected) {
            inspectable = inspected;
            return *this;
        }
        Inspectable *inspectable = nullptr;
    };

    // With its animation, and out of the mode's queue; or at once.
    virtual void hide() = 0;
    virtual void immediateHide() = 0;
};

} // namespace zerel
