#pragma once
// A loaded asset held without its static type, as the manager stores it: the object, the type token it was
// made as, and the views the manager needs (disposal, identity, equality). Sounds and music are interfaces
// that are no Object, so a plain Ref<Object> cannot hold every asset.
//
// Usage: LoadedAsset asset(texture); Ref<Texture> back = asset.as<Texture>();

#include <memory>
#include <type_traits>

#include "vuz/utils/Disposable.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Object.h"
#include "vuz/utils/reflect/Class.h"

namespace vuz {

class LoadedAsset {
public:
    LoadedAsset() = default;
    LoadedAsset(std::nullptr_t) {}
    template <class T>
    LoadedAsset(const Ref<T> &object) // NOLINT: an asset converts from any reference
        : pointer_(object), type_(Class::of<T>()) {
        if (!object) {
            pointer_.reset();
            type_ = nullptr;
            return;
        }
        if constexpr (std::is_base_of_v<Disposable, T>)
            disposable_ = object.get();
        else if constexpr (std::is_polymorphic_v<T>)
            disposable_ = dynamic_cast<Disposable *>(object.get());
        if constexpr (std::is_base_of_v<Object, T>)
            object_ = object.get();
        else if constexpr (std::is_polymorphic_v<T>)
            object_ = dynamic_cast<Object *>(object.get());
    }

    explicit operator bool() const { return pointer_ != nullptr; }
    // The type the asset was made as (the loader's result type), or null for no asset.
    const Class *type() const { return type_; }
    // The asset as an Object, or null when it is none.
    Object *object() const { return object_; }
    Disposable *disposable() const { return disposable_; }
    const void *address() const { return pointer_.get(); }
    // The same object, or equal Objects.
    bool sameAs(const LoadedAsset &other) const {
        if (!pointer_ || !other.pointer_) return false;
        if (pointer_ == other.pointer_) return true;
        return object_ && other.object_ && object_->equals(other.object_);
    }

    // The asset as T: its own type, or a base or derived Object type; CastException otherwise.
    template <class T> Ref<T> as() const {
        if (!pointer_) return nullptr;
        if (type_ == Class::of<T>()) return std::static_pointer_cast<T>(pointer_);
        if constexpr (std::is_polymorphic_v<T>) {
            if (object_) {
                if (auto cast = std::dynamic_pointer_cast<T>(Ref<Object>(pointer_, object_))) return cast;
            }
        }
        throw CastException("Asset of type " + type_->getName() + " is no " + Class::of<T>()->getName());
    }

private:
    std::shared_ptr<void> pointer_;
    const Class *type_ = nullptr;
    Disposable *disposable_ = nullptr;
    Object *object_ = nullptr;
};

} // namespace vuz
