#include "vuz/utils/JsonValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/JsonLinks.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/JsonReader.h"

// Random edits of parsed documents and trees made by hand, checked step by step against a plain model of the
// lists; at the end every node ever seen must be gone once nothing holds it (the sanitizer build adds its own
// checks of freed memory and leaks). Lists linked by hand the way a reader links them follow the model too, and
// so do parent links set by hand on nodes in no list: such a node is added like any other, and adding a node
// under one whose parent links lead to it is refused. Then raw link stores that leave the links disagreeing,
// mixed with every edit, where no model can follow: each call either works or refuses with the class's errors,
// and no edit ever closes a loop of parent links or of child and next links (the raw stores themselves are kept
// from closing one, which would be the caller's own). After every step of either, each container that appends
// after a kept last child keeps the one its list, walked from the first child, ends at.
namespace vuz {
namespace {

using Type = JsonValue::ValueType;

struct EditModelNode {
    Type type;
    int64_t value = 0;
    std::optional<std::string> name;
    std::vector<int> children;
    int parent = -1; // the container whose list holds the node
    // For a node outliving its container: the sibling that followed it then, which its next link still holds.
    int keptNext = -1;
    int document = -1; // the parsed document it lies in; -1 for a node made on its own
    bool alive = true;
};

class JsonValueEditTest : public ::testing::TestWithParam<uint32_t> {
protected:
    std::mt19937 random_{GetParam()};
    std::vector<EditModelNode> model_;
    // Held nodes and their model twins.
    std::vector<std::pair<Ref<JsonValue>, int>> held_;
    std::vector<std::weak_ptr<JsonValue>> seen_;
    int documents_ = 0, names_ = 0;
    std::string doing_;

    int below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
    std::string freshName() { return "n" + std::to_string(names_++); }
    void hold(const Ref<JsonValue> &node, int id) {
        held_.emplace_back(node, id);
        seen_.push_back(node);
    }

    // A random tree in the model: containers of up to four children, longs at the leaves.
    int randomTree(int depth, int document, bool named, int kind = -1) {
        int id = static_cast<int>(model_.size());
        if (kind < 0) kind = depth > 0 ? below(3) : 2;
        model_.emplace_back();
        model_[id].type = kind == 0 ? Type::object : kind == 1 ? Type::array : Type::longValue;
        model_[id].document = document;
        if (named) model_[id].name = freshName();
        if (kind == 2) {
            model_[id].value = below(100);
            return id;
        }
        for (int i = below(5); i > 0; i--) {
            int child = randomTree(depth - 1, document, kind == 0);
            model_[child].parent = id;
            model_[id].children.push_back(child);
        }
        return id;
    }
    std::string jsonOf(int id) const {
        const EditModelNode &m = model_[id];
        if (m.type == Type::longValue) return std::to_string(m.value);
        std::string out = m.type == Type::object ? "{" : "[";
        for (size_t i = 0; i < m.children.size(); i++) {
            const EditModelNode &c = model_[m.children[i]];
            out += (i ? "," : "") + (m.type == Type::object ? "\"" + *c.name + "\":" : "") + jsonOf(m.children[i]);
        }
        return out + (m.type == Type::object ? "}" : "]");
    }
    Ref<JsonValue> handMade(int id) {
        const EditModelNode &m = model_[id];
        Ref<JsonValue> node = m.type == Type::longValue ? make<JsonValue>(m.value) : make<JsonValue>(m.type);
        if (m.name) node->setName(*m.name);
        for (int child : m.children)
            node->addChild(handMade(child));
        return node;
    }

    // A held node, or a node some steps below one.
    std::pair<Ref<JsonValue>, int> pick() {
        auto [node, id] = held_[below(static_cast<int>(held_.size()))];
        while (!model_[id].children.empty() && below(2)) {
            int i = below(static_cast<int>(model_[id].children.size()));
            node = node->get(i);
            id = model_[id].children[i];
        }
        return {node, id};
    }
    std::pair<Ref<JsonValue>, int> pickContainer() {
        for (int tries = 0; tries < 20; tries++) {
            auto picked = pick();
            if (model_[picked.second].type != Type::longValue) return picked;
        }
        return {nullptr, -1};
    }

    void unlinkInModel(int id) {
        std::vector<int> &list = model_[model_[id].parent].children;
        list.erase(std::find(list.begin(), list.end(), id));
        model_[id].parent = -1;
    }
    bool underInModel(int container, int value) const {
        for (int p = container; p != -1; p = model_[p].parent)
            if (p == value) return true;
        return false;
    }
    // Whether the node's parent links, as they stand (a removed node keeps its old one), lead to the target.
    static bool upReaches(const Ref<JsonValue> &from, const JsonValue *to) {
        std::unordered_map<const JsonValue *, bool> visited;
        for (Ref<JsonValue> p = from; p && visited.emplace(p.get(), true).second; p = p->parent())
            if (p.get() == to) return true;
        return false;
    }
    int copyInModel(int id) {
        int copy = static_cast<int>(model_.size());
        model_.push_back(model_[id]);
        model_[copy].document = -1;
        model_[copy].parent = -1;
        model_[copy].children.clear();
        for (int child : model_[id].children) {
            int c = copyInModel(child);
            model_[c].parent = copy;
            model_[copy].children.push_back(c);
        }
        return copy;
    }
    int childNamed(int container, const std::string &name) const {
        for (int child : model_[container].children)
            if (model_[child].name && *model_[child].name == name) return child;
        return -1;
    }

    // The sibling after a node in its container's list, or -1.
    int successor(int id) const {
        const std::vector<int> &list = model_[model_[id].parent].children;
        auto at = std::find(list.begin(), list.end(), id) + 1;
        return at == list.end() ? -1 : *at;
    }

    // What stays alive: held nodes, the whole documents they lie in, what their lists hold, and the siblings
    // after a node that lives on (next links keep nodes made on their own).
    void settleModel() {
        std::vector<bool> documents(static_cast<size_t>(documents_ + 1), false);
        std::vector<int> pending;
        for (auto &[node, id] : held_) {
            pending.push_back(id);
            if (model_[id].document >= 0) documents[model_[id].document] = true;
        }
        for (size_t id = 0; id < model_.size(); id++) {
            if (model_[id].alive && model_[id].document >= 0 && documents[model_[id].document])
                pending.push_back(static_cast<int>(id));
            model_[id].alive = false;
        }
        while (!pending.empty()) {
            int id = pending.back();
            pending.pop_back();
            if (model_[id].alive) continue;
            model_[id].alive = true;
            for (int child : model_[id].children)
                pending.push_back(child);
            int next = model_[id].parent >= 0 ? successor(id) : model_[id].keptNext;
            if (next >= 0 && model_[next].document < 0) pending.push_back(next);
        }
        for (size_t id = 0; id < model_.size(); id++) {
            EditModelNode &m = model_[id];
            if (m.alive && m.parent >= 0 && !model_[m.parent].alive) {
                m.keptNext = successor(static_cast<int>(id));
                m.parent = -1;
            }
        }
    }

    // The first difference between a node and its twin, or nothing.
    std::string mismatch(const Ref<JsonValue> &node, int id) const {
        const EditModelNode &m = model_[id];
        std::string at = "node " + std::to_string(id) + ": ";
        if (node->type() != m.type) return at + "kind";
        if (node->name() != m.name) return at + "name";
        if (m.type == Type::longValue) return node->asLong() == m.value ? "" : at + "value";
        size_t count = 0;
        Ref<JsonValue> previous;
        for (Ref<JsonValue> c = node->child(); c; previous = c, c = c->next(), count++) {
            if (count >= m.children.size()) return at + "more children than the model";
            if (c->parent() != node || c->prev() != previous) return at + "links of child " + std::to_string(count);
            std::string below = mismatch(c, m.children[count]);
            if (!below.empty()) return below;
        }
        if (count != m.children.size()) return at + "fewer children than the model";
        if (node->size() != static_cast<int32_t>(count)) return at + "size differs from the list";
        return "";
    }

    // One random step; returns what it did.
    std::string step() {
        switch (below(14)) {
        case 0: { // parse a document
            documents_++;
            int root = randomTree(3, documents_, false, below(2));
            std::string text = jsonOf(root);
            Ref<JsonValue> parsed = JsonReader().parse(text);
            hold(parsed, root);
            return "parse " + text;
        }
        case 1: { // a tree made by hand
            int root = randomTree(2, -1, false);
            hold(handMade(root), root);
            return "make " + std::to_string(root);
        }
        case 2:
        case 3: { // add a node under a container
            auto [container, c] = pickContainer();
            auto [value, v] = pick();
            if (!container) return "nothing";
            return add(container, c, value, v);
        }
        case 4: { // remove by index
            auto [container, c] = pickContainer();
            if (!container) return "nothing";
            int size = static_cast<int>(model_[c].children.size());
            int index = below(size + 2) - 1;
            Ref<JsonValue> removed = container->remove(index);
            int at = std::max(index, 0);
            if (at >= size) {
                EXPECT_EQ(removed, nullptr);
                return "remove nothing";
            }
            int r = model_[c].children[at];
            unlinkInModel(r);
            if (below(2)) hold(removed, r);
            return "remove " + std::to_string(r) + " from " + std::to_string(c);
        }
        case 5: { // remove by name, in other letters
            auto [container, c] = pickContainer();
            if (!container || model_[c].children.empty()) return "nothing";
            const std::optional<std::string> &name = model_[model_[c].children[0]].name;
            std::string wanted = name && below(3) ? *name : "n" + std::to_string(below(names_ + 1));
            int r = childNamed(c, wanted);
            std::string upper = wanted;
            upper[0] = 'N';
            Ref<JsonValue> removed = container->remove(std::string_view(upper));
            EXPECT_EQ(removed == nullptr, r == -1);
            if (r >= 0) unlinkInModel(r);
            return "remove " + wanted;
        }
        case 6: { // a node removes itself
            auto [node, n] = pick();
            if (model_[n].parent < 0) {
                EXPECT_THROW(node->remove(), StateException);
                return "remove " + std::to_string(n) + " (refused)";
            }
            node->remove();
            unlinkInModel(n);
            return "remove " + std::to_string(n);
        }
        case 7: { // remove while iterating, both ways
            auto [container, c] = pickContainer();
            if (!container) return "nothing";
            std::vector<int> before = model_[c].children;
            size_t i = 0;
            if (below(2)) {
                for (const Ref<JsonValue> &child : *container)
                    if (below(2)) {
                        child->remove();
                        unlinkInModel(before[i++]);
                    } else {
                        i++;
                    }
            } else {
                JsonValue::JsonIterator it = container->iterator();
                // The last child the iterator returned and left in the list; now and then it leaves behind the
                // iterator's back before the iterator removes the child after it.
                Ref<JsonValue> kept;
                int keptId = -1;
                while (it.hasNext()) {
                    Ref<JsonValue> child = it.next();
                    if (below(2)) {
                        if (kept && below(3) == 0) {
                            kept->remove();
                            unlinkInModel(keptId);
                            kept = nullptr;
                        }
                        it.remove();
                        unlinkInModel(before[i]);
                    } else {
                        kept = child;
                        keptId = before[i];
                    }
                    i++;
                }
            }
            EXPECT_EQ(i, before.size());
            return "iterate over " + std::to_string(c);
        }
        case 8: // let go of a node
            if (held_.size() > 1) held_.erase(held_.begin() + below(static_cast<int>(held_.size())));
            return "drop";
        case 9: { // hold a node
            auto picked = pick();
            hold(picked.first, picked.second);
            return "hold " + std::to_string(picked.second);
        }
        case 10: { // set a value
            auto [node, n] = pick();
            if (model_[n].type != Type::longValue) return "nothing";
            model_[n].value = below(1000);
            node->set(model_[n].value, std::nullopt);
            return "set " + std::to_string(n);
        }
        case 11: { // rename
            auto [node, n] = pick();
            model_[n].name = freshName();
            node->setName(*model_[n].name);
            return "rename " + std::to_string(n);
        }
        case 12: { // set the parent link of a node in no list by hand, then add it, or add that parent under it
            auto [node, n] = pick();
            auto [parent, p] = pick();
            // A loop of parent links closed by hand would be the caller's own.
            if (model_[n].parent >= 0 || upReaches(parent, node.get())) return "nothing";
            node->setParent(parent);
            std::string what = "parent of " + std::to_string(n) + " set to " + std::to_string(p) + ", then ";
            auto [other, o] = pickContainer();
            switch (below(3)) {
            case 0: // the parent's list does not hold the node: it goes in like one in no list
                if (model_[p].type == Type::longValue) return what + "nothing";
                return what + add(parent, p, node, n);
            case 1:
                if (!other) return what + "nothing";
                return what + add(other, o, node, n);
            default: // under the node its parent link points at, which would close a loop of parent links
                if (model_[n].type == Type::longValue) return what + "nothing";
                return what + add(node, n, parent, p);
            }
        }
        default: { // link a node that is in no list to the end of a list by hand, as a reader links
            auto [container, c] = pickContainer();
            auto [value, v] = pick();
            // A parsed node linked by hand into another document's list is only watched there: not modelled.
            if (!container) return "nothing";
            bool owned = model_[v].document < 0 || model_[v].document == model_[c].document;
            // Nor one whose parent links, removed ones included, would close a loop: that is the caller's.
            if (model_[v].parent >= 0 || underInModel(c, v) || upReaches(container, value.get()) || !owned)
                return "nothing";
            if (model_[c].type == Type::object && !model_[v].name) {
                model_[v].name = freshName();
                value->setName(*model_[v].name);
            }
            Ref<JsonValue> last = model_[c].children.empty() ? nullptr : container->get(container->size() - 1);
            value->setParent(container);
            value->setPrev(last);
            value->setNext(nullptr);
            if (last)
                last->setNext(value);
            else
                container->setChild(value);
            container->size_++;
            model_[v].parent = c;
            model_[v].keptNext = -1;
            model_[c].children.push_back(v);
            return "link " + std::to_string(v) + " under " + std::to_string(c) + " by hand";
        }
        }
    }

    // Adds the value under the container, in the model too; refused where the value would go under itself, by
    // the lists or by the container's parent links, and where it would go in itself (not as a copy) while a
    // sibling before or after it still links back to it in a list its parent link does not name: a node that
    // outlived its container whose parent link was then set by hand, which nothing tells from one whose list
    // still holds it.
    std::string add(const Ref<JsonValue> &container, int c, const Ref<JsonValue> &value, int v) {
        Ref<JsonValue> after = value->next(), before = value->prev();
        bool leadsOn = model_[v].parent < 0 && value->parent() &&
                       ((after && after->prev() == value) || (before && before->next() == value));
        bool object = model_[c].type == Type::object;
        std::string name = freshName();
        std::string what = "add " + std::to_string(v) + " under " + std::to_string(c);
        if (underInModel(c, v) || upReaches(container, value.get())) {
            EXPECT_THROW(object ? container->addChild(name, value) : container->addChild(value), ArgumentException);
            return what + " (refused)";
        }
        bool copied = model_[v].document >= 0 && model_[v].document != model_[c].document;
        if (leadsOn && !copied) {
            EXPECT_THROW(object ? container->addChild(name, value) : container->addChild(value), StateException);
            return what + " (refused: its successor still links back to it)";
        }
        if (object) {
            container->addChild(name, value);
            model_[v].name = name;
        } else {
            container->addChild(value);
        }
        if (model_[v].parent >= 0) unlinkInModel(v);
        int added = model_[v].document >= 0 && model_[v].document != model_[c].document ? copyInModel(v) : v;
        model_[added].keptNext = -1;
        model_[added].parent = c;
        model_[c].children.push_back(added);
        return what + (added != v ? " (copied as " + std::to_string(added) + ")" : "");
    }

    // --- Links that disagree ---

    // A node from the held ones, a few random links away (any of the four), seen from now on.
    Ref<JsonValue> wildPick() {
        if (held_.empty()) return nullptr;
        Ref<JsonValue> node = held_[below(static_cast<int>(held_.size()))].first;
        for (int i = below(4); i > 0; i--) {
            Ref<JsonValue> links[] = {node->child(), node->next(), node->parent(), node->prev()};
            if (Ref<JsonValue> &to = links[below(4)]) node = to;
        }
        seen_.push_back(node);
        return node;
    }
    // Whether a child or next link from the node to the target would close a loop of such links.
    static bool reaches(const Ref<JsonValue> &from, const JsonValue *to) {
        std::vector<Ref<JsonValue>> pending{from};
        std::unordered_map<const JsonValue *, bool> visited;
        while (!pending.empty()) {
            Ref<JsonValue> node = std::move(pending.back());
            pending.pop_back();
            if (!node || !visited.emplace(node.get(), true).second) continue;
            if (node.get() == to) return true;
            pending.push_back(node->child());
            pending.push_back(node->next());
        }
        return false;
    }
    // The first node found on a loop of parent links among the nodes alive, or null.
    const JsonValue *parentLoopAmongLiveNodes() const {
        for (const std::weak_ptr<JsonValue> &weak : seen_) {
            Ref<JsonValue> node = weak.lock();
            std::unordered_map<const JsonValue *, bool> visited;
            for (Ref<JsonValue> p = node; p; p = p->parent())
                if (!visited.emplace(p.get(), true).second) return p.get();
        }
        return nullptr;
    }
    // The first node found on a loop of child and next links among the nodes alive, or null.
    const JsonValue *loopAmongLiveNodes() const {
        enum State { open, done };
        std::unordered_map<const JsonValue *, State> state;
        for (const std::weak_ptr<JsonValue> &weak : seen_) {
            Ref<JsonValue> root = weak.lock();
            if (!root || state.count(root.get())) continue;
            // Depth first with an explicit stack: each entry is a node and how many of its two links were taken.
            std::vector<std::pair<Ref<JsonValue>, int>> stack{{root, 0}};
            state[root.get()] = open;
            while (!stack.empty()) {
                auto &[node, taken] = stack.back();
                if (taken == 2) {
                    state[node.get()] = done;
                    stack.pop_back();
                    continue;
                }
                Ref<JsonValue> to = taken++ == 0 ? node->child() : node->next();
                if (!to) continue;
                auto found = state.find(to.get());
                if (found == state.end()) {
                    state[to.get()] = open;
                    stack.emplace_back(to, 0);
                } else if (found->second == open) {
                    return to.get();
                }
            }
        }
        return nullptr;
    }

    std::vector<Ref<JsonValue>> heldNodes() const {
        std::vector<Ref<JsonValue>> nodes;
        for (const auto &[node, id] : held_)
            nodes.push_back(node);
        return nodes;
    }
    std::vector<Ref<JsonValue>> liveNodes() const {
        std::vector<Ref<JsonValue>> nodes;
        for (const std::weak_ptr<JsonValue> &weak : seen_)
            if (Ref<JsonValue> node = weak.lock()) nodes.push_back(node);
        return nodes;
    }

    // One random call among every edit and the raw stores; returns what it did.
    std::string wildStep() {
        Ref<JsonValue> node = wildPick(), other = below(4) ? wildPick() : nullptr;
        int call = below(16);
        doing_ = "call " + std::to_string(call);
        switch (call) {
        case 0:
            if (other) node->addChild(other);
            return "add";
        case 1:
            if (other) node->addChild(freshName(), other);
            return "add named";
        case 2:
            node->remove(below(4) - 1);
            return "remove at";
        case 3: {
            std::string name = "N" + std::to_string(below(names_ + 1));
            node->remove(std::string_view(name));
            return "remove named";
        }
        case 4:
            node->remove();
            return "remove itself";
        case 5:
            if (below(2)) {
                for (const Ref<JsonValue> &c : *node)
                    if (below(2)) c->remove();
            } else {
                Ref<JsonValue> previous;
                for (JsonValue::JsonIterator it = node->iterator(); it.hasNext();) {
                    Ref<JsonValue> child = it.next();
                    if (previous && below(4) == 0) previous->remove(); // behind the iterator's back
                    if (below(2)) it.remove();
                    previous = child;
                }
            }
            return "iterate";
        case 6:
        case 7: {
            bool child = below(2);
            if (other && (other == node || reaches(other, node.get()))) return "nothing"; // the caller's loop
            child ? node->setChild(other) : node->setNext(other);
            return child ? "setChild" : "setNext";
        }
        case 8:
            if (other && upReaches(other, node.get())) return "nothing"; // the caller's loop
            node->setParent(other);
            // Then the node goes under that parent, or that parent under the node.
            if (other && below(2)) below(2) ? other->addChild(node) : node->addChild(other);
            return "setParent";
        case 9:
            node->setPrev(other);
            return "setPrev";
        case 10: {
            const int32_t sizes[] = {
                0, 1, 3, -1, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
            node->size_ = sizes[below(6)];
            return "size";
        }
        case 11:
            if (below(3) == 0)
                node->set(static_cast<int64_t>(below(100)), std::nullopt);
            else if (below(2))
                node->setName(freshName());
            else
                node->setName(std::nullopt);
            return "set";
        case 12: // every reading form
            node->toJson(JsonWriter::OutputType::json);
            node->prettyPrint(JsonWriter::OutputType::minimal, 20);
            node->trace();
            node->toString();
            node->get(below(4));
            node->get(std::string_view("n1"));
            return "read";
        case 13: // a list's nodes handed to another container by hand, their links left as they are
            if (other && !reaches(node->child(), other.get())) {
                other->setChild(node->child());
                node->setChild(nullptr);
            }
            return "hand over";
        case 14: // a first child takes its successor under it, which a list handed over may still reach
            if (Ref<JsonValue> first = node->child(); first && first->next()) first->addChild(first->next());
            return "add successor";
        default:
            if (below(2)) {
                documents_++;
                int root = randomTree(2, documents_, false, below(2));
                hold(JsonReader().parse(jsonOf(root)), root);
            } else if (below(2)) {
                hold(node, 0);
            } else if (held_.size() > 1) {
                held_.erase(held_.begin() + below(static_cast<int>(held_.size())));
            }
            return "hold";
        }
    }
};

TEST_P(JsonValueEditTest, RandomEditsKeepListsSizesAndLifetimes) {
    int root = randomTree(2, -1, false, 1);
    hold(handMade(root), root);
    for (int i = 0; i < 400; i++) {
        std::string what = step();
        SCOPED_TRACE("step " + std::to_string(i) + ": " + what);
        settleModel();
        for (auto &[node, id] : held_)
            ASSERT_EQ(mismatch(node, id), "");
        test::expectKeptLastChildrenEndTheirLists(heldNodes());
        if (::testing::Test::HasFailure()) return;
    }
    held_.clear();
    for (const std::weak_ptr<JsonValue> &node : seen_)
        EXPECT_TRUE(node.expired());
}

// The raw stores may leave the links saying anything; every other call then either works or refuses with a
// state or argument error, never loops, and never links a node under itself.
TEST_P(JsonValueEditTest, RawLinkStoresMixedWithEditsNeitherBreakNorLoop) {
    int root = randomTree(2, -1, false, 1);
    hold(handMade(root), root);
    for (int i = 0; i < 60; i++) {
        step();
        settleModel();
    }
    if (::testing::Test::HasFailure()) return;
    for (int i = 0; i < 300; i++) {
        try {
            wildStep();
        } catch (const StateException &) {
        } catch (const ArgumentException &) {
        }
        SCOPED_TRACE("step " + std::to_string(i) + ": " + doing_);
        ASSERT_EQ(loopAmongLiveNodes(), nullptr);
        ASSERT_EQ(parentLoopAmongLiveNodes(), nullptr);
        test::expectKeptLastChildrenEndTheirLists(liveNodes());
        if (::testing::Test::HasFailure()) return;
    }
    held_.clear();
    for (const std::weak_ptr<JsonValue> &node : seen_)
        EXPECT_TRUE(node.expired());
}

INSTANTIATE_TEST_SUITE_P(Seeds, JsonValueEditTest, ::testing::Range(1u, 33u));

} // namespace
} // namespace vuz
