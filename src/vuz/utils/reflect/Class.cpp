/*
 * Keeps one Class per C++ type and per array component in a process-wide registry, so that types
 * can be compared by pointer. describe() makes or completes an entry, registerName() makes it
 * known by name, and find() looks names up, building array types as needed. One mutex guards the
 * tables and is not recursive, so no function here may call another locking one while it holds the
 * lock. Bases are kept as functions and called only when a query walks them, outside that lock.
 */
#include "vuz/utils/reflect/Class.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "vuz/utils/reflect/Deprecated.h"
#include "vuz/utils/reflect/ReflectionException.h"

namespace vuz {

namespace {

// The two owning tables hold pointers, so a Class keeps its address when a table grows; byName
// only borrows them.
struct Registry {
    std::mutex mutex;
    std::unordered_map<std::type_index, std::unique_ptr<Class>> byType;
    std::unordered_map<const Class *, std::unique_ptr<Class>> arrays;
    std::unordered_map<std::string, const Class *> byName;
};

// Built on first use, so a type registered during static initialization finds it ready whatever
// the order of the source files.
Registry &registry() {
    static Registry instance;
    return instance;
}

// The names of the built-in types, which are registered as soon as they are described.
const char *builtinName(const std::type_info &type) {
    static const std::pair<std::type_index, const char *> names[] = {
        {typeid(bool), "bool"},         {typeid(int8_t), "int8_t"},     {typeid(int16_t), "int16_t"},
        {typeid(int32_t), "int32_t"},   {typeid(int64_t), "int64_t"},   {typeid(float), "float"},
        {typeid(double), "double"},     {typeid(char16_t), "char16_t"}, {typeid(std::string), "std::string"},
        {typeid(Object), "vuz::Object"}};
    for (const auto &[index, name] : names)
        if (index == std::type_index(type)) return name;
    return nullptr;
}

// A built-in name enters the table only once its type is described, so a lookup by name has to
// force that first. It must run without the registry lock, which describe() takes.
void ensureBuiltins() {
    static const bool described = [] {
        Class::of<bool>(), Class::of<int8_t>(), Class::of<int16_t>(), Class::of<int32_t>(), Class::of<int64_t>();
        Class::of<float>(), Class::of<double>(), Class::of<char16_t>(), Class::of<std::string>(), Class::of<Object>();
        return true;
    }();
    (void)described;
}

// "zerel::Player" gives "Player", "vuz::Array<int>" gives "Array".
std::string simpleNameOf(const std::string &name) {
    // The template arguments go first, or a "::" inside them would be taken for the last one:
    // "vuz::Array<vuz::Color>" has to give "Array", not "Color>".
    std::string bare = name.substr(0, name.find('<'));
    size_t colon = bare.rfind("::");
    return colon == std::string::npos ? bare : bare.substr(colon + 2);
}

} // namespace

Class::Class(std::string name) : name_(std::move(name)), simpleName_(simpleNameOf(name_)) {}

// The name, the base and the primitive and enum marks are set only when the entry is made. A later
// call can add just the instance test with the interface and abstract marks, and only once.
Class &Class::describe(const Traits &traits) {
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    auto &slot = r.byType[std::type_index(*traits.type)];
    if (!slot) {
        const char *builtin = builtinName(*traits.type);
        slot.reset(new Class(builtin ? builtin : typeNameOf(*traits.type)));
        slot->primitive_ = traits.primitive;
        slot->enum_ = traits.enumeration;
        if (traits.base) slot->bases_.push_back(traits.base);
        if (builtin) {
            slot->registered_ = true;
            r.byName[slot->name_] = slot.get();
        }
    }
    // A type first met as the runtime type of an object learns what the template knows when that comes.
    if (!slot->isInstance_ && traits.isInstance) {
        slot->isInstance_ = traits.isInstance;
        slot->interface_ = traits.interface;
        slot->abstract_ = traits.abstract;
    }
    return *slot;
}

void Class::registerName(Class &type, const char *name) {
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    // Registering the same type again under its name is harmless. A name held by another type
    // throws before anything of this type has changed.
    auto found = r.byName.find(name);
    if (found != r.byName.end() && found->second != &type)
        throw ReflectionException(std::string("Type registered twice: ") + name);
    type.name_ = name;
    type.simpleName_ = simpleNameOf(type.name_);
    type.registered_ = true;
    r.byName[type.name_] = &type;
}

const Class *Class::of(const Object &object) {
    // A boxed value answers with the type it holds, not with that of its box.
    if (auto *boxed = dynamic_cast<const Value::Boxed *>(&object)) return boxed->getBoxedType();
    // Only the runtime type is known here, so there is no instance test yet and Object stands in
    // as the base.
    Traits traits{&typeid(object), false, false, false, false, nullptr, &Class::of<Object>};
    return &describe(traits);
}

const Class *Class::arrayOf(const Class *component) {
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    auto &slot = r.arrays[component];
    if (!slot) {
        slot.reset(new Class(component->name_ + "[]"));
        // Set by hand because simpleNameOf() cuts at '<' and would drop the brackets of
        // "vuz::Array<int>[]".
        slot->simpleName_ = component->simpleName_ + "[]";
        slot->component_ = component;
        slot->bases_.push_back(&Class::of<Object>);
    }
    // The component may be registered after its array was first described, so this is tried again
    // on later calls until the array is listed.
    if (component->registered_ && !slot->registered_) {
        slot->registered_ = true;
        r.byName[slot->name_] = slot.get();
    }
    return slot.get();
}

const Class *Class::find(const std::string &name) {
    ensureBuiltins();
    {
        Registry &r = registry();
        std::lock_guard lock(r.mutex);
        auto found = r.byName.find(name);
        if (found != r.byName.end()) return found->second;
    }
    // Strips one pair of brackets per call: "int32_t[][]" asks for "int32_t[]", which asks for
    // "int32_t", and the arrays are built on the way back. The lock is already released, as find()
    // and arrayOf() take it again.
    if (name.size() > 2 && name.ends_with("[]")) {
        const Class *component = find(name.substr(0, name.size() - 2));
        if (component) return arrayOf(component);
    }
    return nullptr;
}

std::string Class::toString() const {
    if (primitive_) return name_;
    return (interface_ ? "interface " : "class ") + name_;
}

// The first base is the superclass and the others are interfaces, so the order in bases_ matters.
const Class *Class::getSuperclass() const {
    return bases_.empty() ? nullptr : bases_[0]();
}

std::vector<const Class *> Class::getInterfaces() const {
    std::vector<const Class *> interfaces;
    for (size_t i = 1; i < bases_.size(); i++)
        interfaces.push_back(bases_[i]());
    return interfaces;
}

std::vector<const Class *> Class::getAnnotations() const {
    std::vector<const Class *> annotations;
    for (TypeThunk annotation : annotations_)
        annotations.push_back(annotation());
    return annotations;
}

bool Class::isInstance(const Object *object) const {
    if (!object) return false;
    // The template's own test is used when known; otherwise the registered bases decide.
    if (isInstance_) return isInstance_(object);
    return isAssignableFrom(of(*object));
}

bool Class::isAssignableFrom(const Class *other) const {
    if (!other) return false;
    if (other == this) return true;
    // A primitive matches only itself here; widening of numbers is a matter for widens().
    if (primitive_ || other->primitive_) return false;
    // Arrays follow their components when both are references: an Object[] accepts an array of a
    // type derived from Object, but int32_t[] accepts no other array.
    if (component_ && other->component_)
        return !component_->primitive_ && !other->component_->primitive_ &&
               component_->isAssignableFrom(other->component_);
    for (TypeThunk base : other->bases_)
        if (isAssignableFrom(base())) return true;
    return false;
}

std::string Class::constantName(int64_t value) const {
    // When constants share a value the first listed wins; an unknown value comes back as its
    // digits.
    for (const Constant &constant : constants_)
        if (constant.value == value) return constant.name;
    return toText(value);
}

void Class::unfit(const std::string &what) {
    throw reflect_detail::UnfitValue("Unfit: " + what);
}

namespace reflect_detail {

// The ranks run from narrow to wide and widens() depends on their order. Null, bool and references
// give -1.
int numberKind(const Value &value) {
    if (value.holds<int8_t>()) return 0;
    if (value.holds<int16_t>()) return 1;
    if (value.holds<char16_t>()) return 2;
    if (value.holds<int32_t>()) return 3;
    if (value.holds<int64_t>()) return 4;
    if (value.holds<float>()) return 5;
    if (value.holds<double>()) return 6;
    return -1;
}

// Takes ranks from numberKind(). The caller must rule out a from of -1, which the last comparison
// would let through. For example int32_t to float (3 to 5) passes, though large values may lose
// digits, and int64_t to int32_t (4 to 3) does not.
bool widens(int from, int to) {
    if (from == to) return true;
    if (to == 2 || from == 6) return false; // nothing widens to a character; a double widens to nothing
    if (from == 0) return to != 2;
    if (from == 1 || from == 2) return to >= 3;
    return to > from;
}

void unfit(const Value &value, const Class *type) {
    // A null value has no type to name, so the message says "null".
    const Class *held = value.getType();
    throw UnfitValue("Cannot store " + (held ? held->getName() : std::string("null")) + " as " + type->getName());
}

} // namespace reflect_detail

} // namespace vuz

VUZ_TYPE(vuz::Deprecated) {
    type.annotation();
}
