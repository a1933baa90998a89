#include "vuz/utils/JsonValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/JsonReader.h"

// Random edits of parsed documents and trees made by hand, checked step by step against a plain model of the
// lists; at the end every node ever seen must be gone once nothing holds it (the sanitizer build adds its own
// checks of freed memory and leaks).
namespace vuz {
namespace {

using Type = JsonValue::ValueType;

struct EditModelNode {
    Type type;
    int64_t value = 0;
    std::optional<std::string> name;
    std::vector<int> children;
    int parent = -1;   // the container whose list holds the node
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

    // What stays alive: held nodes, the whole documents they lie in, and what their lists hold.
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
        }
        for (EditModelNode &m : model_)
            if (m.alive && m.parent >= 0 && !model_[m.parent].alive) m.parent = -1;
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
        switch (below(12)) {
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
            bool object = model_[c].type == Type::object;
            std::string name = freshName();
            std::string what = "add " + std::to_string(v) + " under " + std::to_string(c);
            if (underInModel(c, v)) {
                EXPECT_THROW(object ? container->addChild(name, value) : container->addChild(value), ArgumentException);
                return what + " (refused)";
            }
            if (object) {
                container->addChild(name, value);
                model_[v].name = name;
            } else {
                container->addChild(value);
            }
            if (model_[v].parent >= 0) unlinkInModel(v);
            int added = model_[v].document >= 0 && model_[v].document != model_[c].document ? copyInModel(v) : v;
            model_[added].parent = c;
            model_[c].children.push_back(added);
            return what + (added != v ? " (copied)" : "");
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
                while (it.hasNext()) {
                    it.next();
                    if (below(2)) {
                        it.remove();
                        unlinkInModel(before[i]);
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
        default: { // rename
            auto [node, n] = pick();
            model_[n].name = freshName();
            node->setName(*model_[n].name);
            return "rename " + std::to_string(n);
        }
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
        if (::testing::Test::HasFailure()) return;
    }
    held_.clear();
    for (const std::weak_ptr<JsonValue> &node : seen_)
        EXPECT_TRUE(node.expired());
}

INSTANTIATE_TEST_SUITE_P(Seeds, JsonValueEditTest, ::testing::Range(1u, 17u));

} // namespace
} // namespace vuz
