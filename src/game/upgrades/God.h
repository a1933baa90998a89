#pragma once
// The six gods of the descent's altars: each a key (naming the altar's texts) and the ordered list of upgrade
// kinds its altars may offer. Made once, on first use, after the upgrade catalogue.
//
//     for (auto &choice : God::filler().getChoices()) ...

#include <string>
#include <typeindex>
#include <vector>

#include "vuz/utils/Object.h"

namespace zerel {

class Choice;

class God {
public:
    // Registers the god under its key (a second god with the same key would replace the first).
    explicit God(std::string key);
    // Leaves the key map when it is still the god registered there.
    ~God();
    God(const God &) = delete;
    God &operator=(const God &) = delete;

    // The concrete kind of each given choice, in order.
    void setChoices(const std::vector<vuz::Ref<Choice>> &choices);
    void setChoices(std::vector<std::type_index> types) { choiceTypes = std::move(types); }
    const std::vector<std::type_index> &getChoiceTypes() const { return choiceTypes; }
    // The registered instance of each kind, in order.
    std::vector<vuz::Ref<Choice>> getChoices() const;

    // The god of that key; none, with the error line "missing god: " + key, when there is none.
    static God *of(const std::string &key);

    static God &filler();
    static God &artemis();
    static God &zeus();
    static God &athena();
    static God &hermes();
    static God &hephaestus();

    std::string key;
    std::vector<std::type_index> choiceTypes;
};

} // namespace zerel
