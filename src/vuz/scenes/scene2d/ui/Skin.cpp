/*
 * Keeps resources by type and name, fills itself from a texture atlas and a JSON skin file, and
 * makes drawables, patches and sprites from regions when they are first asked for. Atlas regions
 * have to be registered before the skin file is read, because its entries look them up by name.
 * The reader's serializers write into the same skin they look names up in, so an entry can use
 * whatever was registered before it. A lookup that builds something registers the result, so later
 * calls return the same object, with scale_ applied once at the time of building.
 */
#include "vuz/scenes/scene2d/ui/Skin.h"

#include "vuz/Files.h"
#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"
#include "vuz/files/InFolder.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/NinePatch.h"
#include "vuz/graphics/g2d/Sprite.h"
#include "vuz/graphics/g2d/TextureAtlas.h"
#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/scenes/scene2d/utils/NinePatchDrawable.h"
#include "vuz/scenes/scene2d/utils/SpriteDrawable.h"
#include "vuz/scenes/scene2d/utils/TiledDrawable.h"
#include "vuz/utils/Json.h"
#include "vuz/utils/SerializationException.h"
#include "vuz/utils/VuzRuntimeException.h"
#include "vuz/utils/reflect/ClassReflection.h"
#include "vuz/utils/reflect/Method.h"
#include "vuz/utils/reflect/ReflectionException.h"

// An entry of this type is read by TintedDrawableSerializer, which gives back a tinted Drawable
// and not a TintedDrawable. In loading, the type mainly serves to choose that serializer.
VUZ_TYPE(vuz::Skin::TintedDrawable) {
    type.nested()
        .constructor()
        .field("name", &vuz::Skin::TintedDrawable::name)
        .field("color", &vuz::Skin::TintedDrawable::color);
}

namespace vuz {

namespace {

using AtlasRegion = TextureAtlas::AtlasRegion;

// True when the packed pixels are not the whole upright image, such as a 32x32 original packed as
// 28x30. Such regions get an AtlasSprite and a SpriteDrawable instead of the plain kinds.
bool isStripped(const AtlasRegion &region) {
    return region.rotate || region.packedWidth != region.originalWidth || region.packedHeight != region.originalHeight;
}

// The i-th number of a custom atlas value, 0 where the atlas line gave fewer.
int32_t valueAt(const std::vector<int32_t> &values, size_t i) {
    return i < values.size() ? values[i] : 0;
}

// The style types of the default tags after the drawables, by full name; a widget outside the library has none.
const char *const STYLE_TAGS[] = {
    "vuz::Button::ButtonStyle",
    "vuz::CheckBox::CheckBoxStyle",
    "vuz::ImageButton::ImageButtonStyle",
    "vuz::ImageTextButton::ImageTextButtonStyle",
    "vuz::Label::LabelStyle",
    "vuz::List::ListStyle",
    "vuz::ProgressBar::ProgressBarStyle",
    "vuz::ScrollPane::ScrollPaneStyle",
    "vuz::SelectBox::SelectBoxStyle",
    "vuz::Slider::SliderStyle",
    "vuz::SplitPane::SplitPaneStyle",
    "vuz::TextButton::TextButtonStyle",
    "vuz::TextField::TextFieldStyle",
    "vuz::TextTooltip::TextTooltipStyle",
    "vuz::Touchpad::TouchpadStyle",
    "vuz::Tree::TreeStyle",
    "vuz::Window::WindowStyle",
};

} // namespace

// --- The skin file reader ---

// The mapper of skin files: a string where an object of a non-text type is expected names a registered
// resource, and "parent" copies the fields of a registered resource first.
class Skin::SkinJson : public Json {
public:
    explicit SkinJson(Skin &skin) : skin_(skin) {
        setTypeName(std::nullopt);
        setUsePrototypes(false);
    }

    Value readValue(const Class *type, const Class *elementType, const Ref<JsonValue> &jsonData) override {
        // With a Drawable expected, the string "button" becomes skin_.get("button", ...), which
        // may build and register the drawable on the spot. Where text is expected, or no type is
        // known, the base reader handles the string.
        if (jsonData && jsonData->isString() && type && type != Class::of<std::string>())
            return Value(skin_.get(*jsonData->asString(), type));
        return Json::readValue(type, elementType, jsonData);
    }
    using Json::readValue;

    // readFields has dealt with "parent" by then, and the target type need not have such a field;
    // other unknown names are not ignored.
    bool ignoreUnknownField(const Class *, const std::string &fieldName) override { return fieldName == "parent"; }

    // The parent's fields are copied before the entry's own are read, so the entry wins. With
    // "parent": "default" and a fontColor, the result has default's fields except for that colour.
    void readFields(const Value &object, const Ref<JsonValue> &jsonMap) override {
        if (jsonMap->has("parent")) {
            Value parentName = readValue("parent", Class::of<std::string>(), nullptr, jsonMap);
            if (parentName.isNull()) throw ArgumentException("name cannot be null.");
            const std::string name = unbox<std::string>(parentName);
            // The search starts at the object's own type and climbs its superclasses, stopping
            // short of Object. A derived style can thus take its fields from a parent registered
            // under a base style type.
            for (const Class *parentType = Class::of(*object.object());;) {
                try {
                    // The parent must be registered already, so in the same file it has to come
                    // earlier. A failure here, in the lookup or in the copying, is swallowed and
                    // the next superclass is tried.
                    copyFields(*skin_.get(name, parentType), *object.object());
                    break;
                } catch (const VuzRuntimeException &) {
                } catch (const SerializationException &) {
                }
                // Reached only after a failed attempt, since a successful copy leaves the loop.
                parentType = parentType->getSuperclass();
                if (!parentType || parentType == Class::of<Object>()) {
                    SerializationException error("Unable to find parent resource with name: " + name);
                    // The entry has at least the "parent" field, so there is a first child to take
                    // the position from.
                    error.addTrace(jsonMap->child()->trace());
                    throw error;
                }
            }
        }
        Json::readFields(object, jsonMap);
    }

private:
    Skin &skin_;
};

// Reads the sections of the file into the skin, each entry registered before the next is read.
class Skin::SkinSerializer : public Json::ReadOnlySerializer {
public:
    explicit SkinSerializer(Skin &skin) : skin_(skin) {}

    // The outer level of the file maps type names to sections, and each section maps resource
    // names to entries. Everything goes straight into the skin, so the returned Value is empty.
    Value read(Json &json, const Ref<JsonValue> &typeToValueMap, const Class *) override {
        for (const Ref<JsonValue> &valueMap : *typeToValueMap) {
            const std::string sectionName(valueMap->name().value_or("null"));
            // A short tag such as "Color" is tried first; a section name without a tag must be a
            // full type name.
            const Class *type = json.getClass(sectionName);
            if (!type) {
                try {
                    type = ClassReflection::forName(sectionName);
                } catch (const ReflectionException &) {
                    throw SerializationException(std::current_exception());
                }
            }
            readNamedObjects(json, type, valueMap);
        }
        return Value();
    }

private:
    void readNamedObjects(Json &json, const Class *type, const Ref<JsonValue> &valueMap) {
        // Tinted drawables are filed under Drawable, where getDrawable looks.
        const Class *addType = type == Class::of<TintedDrawable>() ? Class::of<Drawable>() : type;
        for (const Ref<JsonValue> &valueEntry : *valueMap) {
            Value object = json.readValue(type, nullptr, valueEntry);
            // An entry that reads as null registers nothing.
            if (object.isNull()) continue;
            const std::string name(valueEntry->name().value_or("null"));
            try {
                skin_.add(name, object.object(), addType);
                // A concrete drawable type is filed a second time under Drawable, because lookups
                // match the exact type key and getDrawable would miss it otherwise. The first test
                // keeps tinted drawables, already filed there, from being added twice.
                if (addType != Class::of<Drawable>() && Class::of<Drawable>()->isAssignableFrom(addType))
                    skin_.add(name, object.object(), Class::of<Drawable>());
            } catch (const Exception &) {
                throw SerializationException("Error reading " + type->getSimpleName() + ": " + name,
                                             std::current_exception());
            }
        }
    }

    Skin &skin_;
};

// Finds the font file first, then its glyph images: numbered regions, a single region, a PNG
// beside the font, or else whatever the font loads by itself.
class Skin::BitmapFontSerializer : public Json::ReadOnlySerializer {
public:
    BitmapFontSerializer(Skin &skin, Ref<FileHandle> skinFile) : skin_(skin), skinFile_(std::move(skinFile)) {}

    Value read(Json &json, const Ref<JsonValue> &jsonData, const Class *) override {
        Value path = json.readValue("file", Class::of<std::string>(), nullptr, jsonData);
        if (path.isNull())
            throw SerializationException("BitmapFont missing file: " + std::string(jsonData->name().value_or("null")));
        const std::string file = unbox<std::string>(path);
        // -1 stands for no scaling. Otherwise the scale is the wanted cap height over the font's
        // own: 20 for a font with a cap height of 16 gives 1.25.
        int32_t scaledSize = unbox<int32_t>(json.readValue("scaledSize", Class::of<int32_t>(), nullptr, jsonData, -1));
        bool flip = unbox<bool>(json.readValue("flip", Class::of<bool>(), nullptr, jsonData, false));
        bool markupEnabled = unbox<bool>(json.readValue("markupEnabled", Class::of<bool>(), nullptr, jsonData, false));

        Ref<FileHandle> folder = folderOf(*skinFile_);
        // Tested on the path as written in the skin file, before any file is looked up with it.
        if (!staysInFolder(*folder, file)) throw SerializationException("Font file outside the skin's folder: " + file);
        Ref<FileHandle> fontFile = folder->child(file);
        // The skin's folder comes first; the same path among the internal files is the fallback.
        if (!fontFile->exists()) fontFile = Vuz::files->internal(file);
        if (!fontFile->exists()) throw SerializationException("Font file not found: " + fontFile->toString());

        // Use a region with the same name as the font, else a PNG file in the same directory as the font.
        const std::string regionName = fontFile->nameWithoutExtension();
        try {
            Ref<BitmapFont> font;
            // A font with several pages has regions named with _0, _1 and so on. They are tried
            // before the single region, which would supply one page only.
            if (auto regions = skin_.getRegions(regionName)) {
                font = make<BitmapFont>(make<BitmapFont::BitmapFontData>(fontFile, flip), regions, true);
            } else if (auto region = skin_.optional<TextureRegion>(regionName)) {
                font = make<BitmapFont>(fontFile, region, flip);
            } else {
                // Looked for beside the font file that was found, which may be the internal one
                // and not in the skin's folder.
                Ref<FileHandle> imageFile = folderOf(*fontFile)->child(regionName + ".png");
                if (imageFile->exists())
                    font = make<BitmapFont>(fontFile, imageFile, flip);
                else
                    font = make<BitmapFont>(fontFile, flip);
            }
            font->getData().markupEnabled = markupEnabled;
            // Scale the font so its cap height is scaledSize units.
            if (scaledSize != -1) font->getData().setScale(static_cast<float>(scaledSize) / font->getCapHeight());
            return Value(font);
        } catch (const Exception &) {
            // Adds the font's path to the message and keeps the first error as the cause.
            throw SerializationException("Error loading bitmap font: " + fontFile->toString(),
                                         std::current_exception());
        }
    }

private:
    Skin &skin_;
    Ref<FileHandle> skinFile_;
};

// Accepts the name of a registered colour, a "hex" text, or separate components.
class Skin::ColorSerializer : public Json::ReadOnlySerializer {
public:
    explicit ColorSerializer(Skin &skin) : skin_(skin) {}

    Value read(Json &json, const Ref<JsonValue> &jsonData, const Class *) override {
        if (jsonData->isString()) return Value(skin_.get(*jsonData->asString(), Class::of<Color>()));
        // "hex" takes precedence: when it is there, r, g, b and a are not read.
        Value hex = json.readValue("hex", Class::of<std::string>(), nullptr, jsonData);
        if (!hex.isNull()) return box(Color::valueOf(unbox<std::string>(hex)));
        float r = unbox<float>(json.readValue("r", Class::of<float>(), nullptr, jsonData, 0.0f));
        float g = unbox<float>(json.readValue("g", Class::of<float>(), nullptr, jsonData, 0.0f));
        float b = unbox<float>(json.readValue("b", Class::of<float>(), nullptr, jsonData, 0.0f));
        // Alpha defaults to 1 while the others default to 0, so an entry with only "r": 1 is an
        // opaque red.
        float a = unbox<float>(json.readValue("a", Class::of<float>(), nullptr, jsonData, 1.0f));
        return box(Color(r, g, b, a));
    }

private:
    Skin &skin_;
};

// Makes a tinted copy of a named drawable; the drawable it starts from stays as it was.
class Skin::TintedDrawableSerializer : public Json::ReadOnlySerializer {
public:
    explicit TintedDrawableSerializer(Skin &skin) : skin_(skin) {}

    Value read(Json &json, const Ref<JsonValue> &jsonData, const Class *) override {
        Value name = json.readValue("name", Class::of<std::string>(), nullptr, jsonData);
        // Read as a Color, so both the name of a registered colour and a colour object will do.
        Value color = json.readValue("color", Class::of<Color>(), nullptr, jsonData);
        if (color.isNull()) throw SerializationException("TintedDrawable missing color: " + jsonData->toString());
        if (name.isNull()) throw ArgumentException("name cannot be null.");
        const std::string drawableName = unbox<std::string>(name);
        const Color tint = unbox<Color>(color);
        Ref<Drawable> drawable = skin_.newDrawable(drawableName, tint);
        // Replaces the name that newDrawable gave the copy. An entry "red-button" made from
        // "button" is called "red-button (button, " followed by the tint and a closing bracket.
        if (auto named = std::dynamic_pointer_cast<BaseDrawable>(drawable))
            named->setName(std::string(jsonData->name().value_or("null")) + " (" + drawableName + ", " +
                           tint.toString() + ")");
        return Value(named(drawable));
    }

private:
    // A Value holds an Object, so the Drawable pointer is cast across to that base; the cast gives
    // null for a drawable that is not an Object.
    static Ref<Object> named(const Ref<Drawable> &drawable) { return std::dynamic_pointer_cast<Object>(drawable); }

    Skin &skin_;
};

// --- Construction ---

Skin::Skin() {
    // Lets a skin file name its sections by simple type name instead of the full one.
    for (const Class *type : defaultTagClasses())
        jsonClassTags_.put(type->getSimpleName(), type);
}

Skin::Skin(const Ref<FileHandle> &skinFile) : Skin() {
    Ref<FileHandle> atlasFile = skinFile->sibling(skinFile->nameWithoutExtension() + ".atlas");
    if (atlasFile->exists()) {
        atlas_ = make<TextureAtlas>(atlasFile);
        // Must precede load, since fonts and drawables in the file refer to these regions.
        addRegions(*atlas_);
    }
    load(skinFile);
}

Skin::Skin(const Ref<FileHandle> &skinFile, const Ref<TextureAtlas> &atlas) : Skin() {
    // The skin keeps the atlas and disposes it in dispose(), so the caller must not go on using it
    // after that. It may not be null, as its regions are read at once.
    atlas_ = atlas;
    addRegions(*atlas);
    load(skinFile);
}

Skin::Skin(const Ref<TextureAtlas> &atlas) : Skin() {
    atlas_ = atlas;
    addRegions(*atlas);
}

std::vector<const Class *> Skin::defaultTagClasses() {
    std::vector<const Class *> types{Class::of<BitmapFont>(),     Class::of<Color>(),
                                     Class::of<TintedDrawable>(), Class::of<NinePatchDrawable>(),
                                     Class::of<SpriteDrawable>(), Class::of<TextureRegionDrawable>(),
                                     Class::of<TiledDrawable>()};
    // Style types are looked up by name, and those the type registry does not know are skipped.
    // The set of tags therefore depends on which widgets are present.
    for (const char *name : STYLE_TAGS)
        if (const Class *type = Class::find(name)) types.push_back(type);
    return types;
}

// --- Reading and adding ---

void Skin::load(const Ref<FileHandle> &skinFile) {
    try {
        // Reading a Skin runs SkinSerializer, which fills this object, so the result is not
        // needed. Entries registered before an error stay in the skin.
        getJsonLoader(skinFile)->fromJson(Class::of<Skin>(), *skinFile);
    } catch (const SerializationException &) {
        throw SerializationException("Error reading file: " + skinFile->toString(), std::current_exception());
    }
}

// Builds a new reader for each load, because the font serializer is tied to one skin file. The
// reader and its serializers refer to this skin and must not outlive it.
Ref<Json> Skin::getJsonLoader(const Ref<FileHandle> &skinFile) {
    auto json = make<SkinJson>(*this);
    json->setSerializer(Class::of<Skin>(), std::make_shared<SkinSerializer>(*this));
    json->setSerializer(Class::of<BitmapFont>(), std::make_shared<BitmapFontSerializer>(*this, skinFile));
    json->setSerializer(Class::of<Color>(), std::make_shared<ColorSerializer>(*this));
    json->setSerializer(Class::of<TintedDrawable>(), std::make_shared<TintedDrawableSerializer>(*this));
    // The tags are copied at this point; a later change to jsonClassTags_ counts from the next
    // reader on.
    for (const auto &entry : jsonClassTags_)
        json->addClassTag(entry.key, entry.value);
    return json;
}

void Skin::addRegions(const TextureAtlas &atlas) {
    // The cast is there only because getRegions is not const; the atlas is not changed.
    for (const Ref<AtlasRegion> &region : const_cast<TextureAtlas &>(atlas).getRegions()) {
        std::string name = region->name;
        // An index of -1 means the region has none. Indexed ones become "walk_0", "walk_1" and so
        // on, the names getRegions searches for.
        if (region->index != -1) name += "_" + toText(region->index);
        // Filed under the base type so that region lookups find it. The object is still an
        // AtlasRegion, which getPatch, getSprite and getDrawable recover with a cast.
        add(name, region, Class::of<TextureRegion>());
    }
}

void Skin::add(const std::string &name, const Ref<Object> &resource) {
    if (!resource) throw ArgumentException("resource cannot be null.");
    // The key is the object's exact type. A drawable added this way is not found by getDrawable;
    // pass Drawable as the type for that.
    add(name, resource, Class::of(*resource));
}

void Skin::add(const std::string &name, const Ref<Object> &resource, const Class *type) {
    if (!resource) throw ArgumentException("resource cannot be null.");
    if (!type) throw ArgumentException("type cannot be null.");
    // Creates an empty slot for a new type, which is filled just below.
    Ref<Resources> &typeResources = resources_[type];
    if (!typeResources) {
        bool many = type == Class::of<TextureRegion>() || type == Class::of<Drawable>() || type == Class::of<Sprite>();
        typeResources = make<Resources>(many ? 256 : 64);
        // Runs once per type and records the order that dispose() follows.
        typeOrder_.push_back(type);
    }
    // The same name under the same type replaces the earlier resource, which is not disposed here.
    typeResources->put(name, resource);
}

void Skin::add(const std::string &name, const Color &color) {
    // The colour is copied into a boxed object, so later changes to the caller's Color do not
    // reach the skin.
    add(name, box(color).object(), Class::of<Color>());
}

// Only a type with no table is an error. The removed resource is not disposed, and the type's
// table stays even when it becomes empty.
void Skin::remove(const std::string &name, const Class *type) {
    auto found = resources_.find(type);
    if (found == resources_.end()) throw ArgumentException("No resources registered of type: " + type->getName());
    found->second->remove(name);
}

// --- Lookups ---

Ref<Object> Skin::get(const std::string &name, const Class *type) {
    if (!type) throw ArgumentException("type cannot be null.");
    auto asObject = [](const auto &resource) { return std::dynamic_pointer_cast<Object>(resource); };
    // These four types can be made from other resources, so they go to their own getters. Other
    // types have to be registered under exactly the type asked for.
    if (type == Class::of<Drawable>()) return asObject(getDrawable(name));
    if (type == Class::of<TextureRegion>()) return getRegion(name);
    if (type == Class::of<NinePatch>()) return getPatch(name);
    if (type == Class::of<Sprite>()) return getSprite(name);
    Ref<Object> resource = optional(name, type);
    if (!resource) throw VuzRuntimeException("No " + type->getName() + " registered with name: " + name);
    return resource;
}

// Looks up only and builds nothing: null may still mean that getDrawable or getSprite could make
// the resource.
Ref<Object> Skin::optional(const std::string &name, const Class *type) {
    if (!type) throw ArgumentException("type cannot be null.");
    auto found = resources_.find(type);
    return found == resources_.end() ? nullptr : found->second->get(name);
}

// Tells what is registered now. A drawable that exists only as a region gives false until
// getDrawable has built it.
bool Skin::has(const std::string &name, const Class *type) {
    auto found = resources_.find(type);
    return found != resources_.end() && found->second->containsKey(name);
}

// Returns the skin's own table, not a copy, so changes to it change the skin; null when the type
// has none.
Ref<Skin::Resources> Skin::getAll(const Class *type) {
    auto found = resources_.find(type);
    return found == resources_.end() ? nullptr : found->second;
}

Color &Skin::getColor(const std::string &name) {
    // Refers to the value inside the stored box: writing to it changes the colour for later
    // lookups of that name.
    return std::dynamic_pointer_cast<Value::Of<Color>>(get(name, Class::of<Color>()))->value;
}

Ref<BitmapFont> Skin::getFont(const std::string &name) {
    return get<BitmapFont>(name);
}

Ref<TextureRegion> Skin::getRegion(const std::string &name) {
    if (auto region = optional<TextureRegion>(name)) return region;
    // A registered texture serves as a region covering all of it, which is then registered under
    // the same name.
    auto texture = optional<Texture>(name);
    if (!texture) throw VuzRuntimeException("No TextureRegion or Texture registered with name: " + name);
    auto region = make<TextureRegion>(texture);
    add(name, region, Class::of<TextureRegion>());
    return region;
}

// Returns null, not an empty array, when there is no name_0; the font serializer uses that to try
// a single region next.
Ref<Array<Ref<TextureRegion>>> Skin::getRegions(const std::string &name) {
    auto region = optional<TextureRegion>(name + "_0");
    if (!region) return nullptr;
    auto regions = make<Array<Ref<TextureRegion>>>();
    // Stops at the first gap: with _0, _1 and _3 registered, the array holds two regions.
    for (int32_t i = 1; region; i++) {
        regions->add(region);
        region = optional<TextureRegion>(name + "_" + toText(i));
    }
    return regions;
}

Ref<TiledDrawable> Skin::getTiledDrawable(const std::string &name) {
    if (auto tiled = optional<TiledDrawable>(name)) return tiled;
    auto tiled = make<TiledDrawable>(getRegion(name));
    tiled->setName(name);
    if (scale_ != 1) {
        // The sizes and the drawing scale of the tiles are both adjusted, so the tiles grow along
        // with the drawable.
        scale(*tiled);
        tiled->setScale(scale_);
    }
    // Filed under TiledDrawable only, so getDrawable with the same name still gives a separate,
    // untiled drawable.
    add(name, tiled, Class::of<TiledDrawable>());
    return tiled;
}

Ref<NinePatch> Skin::getPatch(const std::string &name) {
    if (auto patch = optional<NinePatch>(name)) return patch;
    try {
        Ref<TextureRegion> region = getRegion(name);
        Ref<NinePatch> patch;
        if (auto atlasRegion = std::dynamic_pointer_cast<AtlasRegion>(region)) {
            // Split and pad values come only with atlas regions, and pad is read only when split
            // is there.
            if (const std::vector<int32_t> *splits = atlasRegion->findValue("split")) {
                patch = make<NinePatch>(region, valueAt(*splits, 0), valueAt(*splits, 1), valueAt(*splits, 2),
                                        valueAt(*splits, 3));
                if (const std::vector<int32_t> *pads = atlasRegion->findValue("pad"))
                    patch->setPadding(static_cast<float>(valueAt(*pads, 0)), static_cast<float>(valueAt(*pads, 1)),
                                      static_cast<float>(valueAt(*pads, 2)), static_cast<float>(valueAt(*pads, 3)));
            }
        }
        // Without splits the whole region becomes one patch.
        if (!patch) patch = make<NinePatch>(region);
        // Done before registering, so the stored patch is already scaled and repeated lookups do
        // not scale it again.
        if (scale_ != 1) patch->scale(scale_, scale_);
        add(name, patch, Class::of<NinePatch>());
        return patch;
    } catch (const VuzRuntimeException &) {
        // Replaces getRegion's message with one that names each kind of resource tried.
        throw VuzRuntimeException("No NinePatch, TextureRegion, or Texture registered with name: " + name);
    }
}

Ref<Sprite> Skin::getSprite(const std::string &name) {
    if (auto sprite = optional<Sprite>(name)) return sprite;
    Ref<TextureRegion> region = getRegion(name);
    Ref<Sprite> sprite;
    if (auto atlasRegion = std::dynamic_pointer_cast<AtlasRegion>(region); atlasRegion && isStripped(*atlasRegion))
        sprite = make<TextureAtlas::AtlasSprite>(*atlasRegion);
    else
        sprite = make<Sprite>(*region);
    // A 40x20 sprite with scale_ 2 is stored as 80x40.
    if (scale_ != 1) sprite->setSize(sprite->getWidth() * scale_, sprite->getHeight() * scale_);
    add(name, sprite, Class::of<Sprite>());
    return sprite;
}

Ref<Drawable> Skin::getDrawable(const std::string &name) {
    if (auto drawable = optional<Drawable>(name)) return drawable;
    Ref<Drawable> drawable;
    // Not registered: build one from a region, else from a registered nine-patch or sprite.
    try {
        // Throws when there is neither a region nor a texture; the empty catch below turns that
        // into the search for a patch or sprite.
        Ref<TextureRegion> region = getRegion(name);
        if (auto atlasRegion = std::dynamic_pointer_cast<AtlasRegion>(region)) {
            // Splits take precedence over stripping, so a stripped region with splits still
            // becomes a nine-patch.
            if (atlasRegion->findValue("split"))
                drawable = make<NinePatchDrawable>(getPatch(name));
            else if (isStripped(*atlasRegion))
                drawable = make<SpriteDrawable>(getSprite(name));
        }
        if (!drawable) {
            drawable = make<TextureRegionDrawable>(region);
            // Only the plain region drawable is scaled here, because getPatch and getSprite have
            // scaled theirs already.
            if (scale_ != 1) scale(*drawable);
        }
    } catch (const VuzRuntimeException &) {
    }
    if (!drawable) {
        // A patch or sprite registered without a region is used as it stands, with no scaling.
        if (auto patch = optional<NinePatch>(name))
            drawable = make<NinePatchDrawable>(patch);
        else if (auto sprite = optional<Sprite>(name))
            drawable = make<SpriteDrawable>(sprite);
        else
            throw VuzRuntimeException(
                "No Drawable, NinePatch, TextureRegion, Texture, or Sprite registered with name: " + name);
    }
    if (auto named = std::dynamic_pointer_cast<BaseDrawable>(drawable)) named->setName(name);
    // Registered under the name, so callers share this object and a change made through one shows
    // for all. newDrawable gives a separate copy.
    add(name, std::dynamic_pointer_cast<Object>(drawable), Class::of<Drawable>());
    return drawable;
}

// Finds the name a resource is registered under, searching only the table of its exact type. The
// true asks for the same object and not merely an equal one.
std::optional<std::string> Skin::find(const Ref<Object> &resource) {
    if (!resource) throw ArgumentException("style cannot be null.");
    Ref<Resources> typeResources = getAll(Class::of(*resource));
    if (!typeResources) return std::nullopt;
    std::string key = typeResources->findKey(resource, true);
    // findKey reports a miss with an empty key, so an empty result counts as found only if
    // something is registered under the empty name.
    if (key.empty() && !typeResources->containsKey(key)) return std::nullopt;
    return key;
}

// --- Copies of drawables ---

Ref<Drawable> Skin::newDrawable(const std::string &name) {
    // Only the original is registered; the copy belongs to the caller.
    return newDrawable(getDrawable(name));
}

Ref<Drawable> Skin::newDrawable(const std::string &name, float r, float g, float b, float a) {
    return newDrawable(getDrawable(name), Color(r, g, b, a));
}

Ref<Drawable> Skin::newDrawable(const std::string &name, const Color &tint) {
    return newDrawable(getDrawable(name), tint);
}

namespace {
// Marked noreturn because newDrawable ends with this call and has no return after it.
[[noreturn]] void unknownDrawable(const Drawable &drawable) {
    throw VuzRuntimeException("Unable to copy, unknown drawable type: " + typeNameOf(drawable));
}
} // namespace

Ref<Drawable> Skin::newDrawable(const Ref<Drawable> &drawable) {
    // Tested ahead of TextureRegionDrawable so that a tiled drawable is copied as a tiled one.
    if (auto tiled = std::dynamic_pointer_cast<TiledDrawable>(drawable)) return make<TiledDrawable>(*tiled);
    if (auto region = std::dynamic_pointer_cast<TextureRegionDrawable>(drawable))
        return make<TextureRegionDrawable>(*region);
    if (auto patch = std::dynamic_pointer_cast<NinePatchDrawable>(drawable)) return make<NinePatchDrawable>(*patch);
    if (auto sprite = std::dynamic_pointer_cast<SpriteDrawable>(drawable)) return make<SpriteDrawable>(*sprite);
    unknownDrawable(*drawable);
}

Ref<Drawable> Skin::newDrawable(const Ref<Drawable> &drawable, float r, float g, float b, float a) {
    return newDrawable(drawable, Color(r, g, b, a));
}

Ref<Drawable> Skin::newDrawable(const Ref<Drawable> &drawable, const Color &tint) {
    Ref<Drawable> tinted;
    // There is no separate case for tiled drawables here; tint decides the type of the result.
    if (auto region = std::dynamic_pointer_cast<TextureRegionDrawable>(drawable))
        tinted = region->tint(tint);
    else if (auto patch = std::dynamic_pointer_cast<NinePatchDrawable>(drawable))
        tinted = patch->tint(tint);
    else if (auto sprite = std::dynamic_pointer_cast<SpriteDrawable>(drawable))
        tinted = sprite->tint(tint);
    else
        unknownDrawable(*drawable);
    if (auto named = std::dynamic_pointer_cast<BaseDrawable>(tinted)) {
        std::string sourceName;
        // A source without a name shows as "null" in the new name, and a source that is not a
        // BaseDrawable leaves that part empty.
        if (auto source = std::dynamic_pointer_cast<BaseDrawable>(drawable))
            sourceName = source->getName().value_or("null");
        named->setName(sourceName + " (" + tint.toString() + ")");
    }
    return tinted;
}

// --- Scale, styles, disposal ---

void Skin::scale(Drawable &drawable) {
    // Multiplies the current values, so it must run once per drawable: a minimum width of 10 with
    // scale_ 2 becomes 20, and a second call would make it 40.
    drawable.setLeftWidth(drawable.getLeftWidth() * scale_);
    drawable.setRightWidth(drawable.getRightWidth() * scale_);
    drawable.setBottomHeight(drawable.getBottomHeight() * scale_);
    drawable.setTopHeight(drawable.getTopHeight() * scale_);
    drawable.setMinWidth(drawable.getMinWidth() * scale_);
    drawable.setMinHeight(drawable.getMinHeight() * scale_);
}

// Swaps the actor's style for its "-disabled" counterpart or back, going by the name the current
// style has in this skin. An actor without getStyle, with a null style, or with a style not
// registered here is left as it is.
void Skin::setEnabled(Actor &actor, bool enabled) {
    // The actor's style operations, found by name in its type's description.
    auto method = [&](const char *name) -> Ref<Method> {
        // Matches by name alone and takes the first method found, whatever its parameters.
        for (const Ref<Method> &candidate : ClassReflection::getMethods(Class::of(actor)))
            if (candidate->getName() == name) return candidate;
        return nullptr;
    };
    Ref<Method> getStyle = method("getStyle");
    if (!getStyle) return;
    Ref<Object> style;
    try {
        style = getStyle->invoke(&actor).object();
    } catch (const Exception &) {
        return;
    }
    if (!style) return;
    std::optional<std::string> name = find(style);
    if (!name) return;
    std::string newName;
    // Drops each "-disabled" from the name before one is added again, so repeated calls do not
    // pile them up. Disabling "toggle-disabled" goes through "toggle" and ends at
    // "toggle-disabled".
    for (size_t at = 0; at < name->size();) {
        if (name->compare(at, 9, "-disabled") == 0) {
            at += 9;
        } else {
            newName += (*name)[at++];
        }
    }
    if (!enabled) newName += "-disabled";
    // Unlike the quiet exits above, this throws when the counterpart is not registered.
    Ref<Object> newStyle = get(newName, Class::of(*style));
    if (Ref<Method> setStyle = method("setStyle")) {
        try {
            // A failing setStyle is ignored and the call ends normally.
            setStyle->invoke(&actor, {Value(newStyle)});
        } catch (const Exception &) {
        }
    }
}

void Skin::dispose() {
    if (disposed_) return;
    // Set before anything is disposed, so a call that comes back here during disposal returns at
    // once.
    disposed_ = true;
    if (atlas_) atlas_->dispose();
    // Goes through the types in the order they were first registered, after the atlas. A resource
    // filed under two types is reached twice, so its dispose has to bear a repeated call.
    for (const Class *type : typeOrder_) {
        for (const auto &entry : *resources_[type])
            if (auto *disposable = dynamic_cast<Disposable *>(entry.value.get())) disposable->dispose();
    }
}

} // namespace vuz
