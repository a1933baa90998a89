#pragma once
// The registry of the resources widgets are built from (colours, fonts, regions, nine-patches, sprites,
// drawables and widget styles), each under a name within its type. Filled by code, from an atlas (every
// region by name) and from skin files. Drawables that were never registered are built on first request from
// the atlas regions and registered then, so a second request returns the same object.
//
// Usage: Skin skin(atlas); skin.load(files->internal("ui.json")); auto style = skin.get<Label::LabelStyle>();

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "vuz/graphics/Color.h"
#include "vuz/utils/Array.h"
#include "vuz/utils/Disposable.h"
#include "vuz/utils/ObjectMap.h"
#include "vuz/utils/reflect/Class.h"

namespace vuz {

class Actor;
class BitmapFont;
class Drawable;
class FileHandle;
class Json;
class NinePatch;
class Sprite;
class TextureAtlas;
class TextureRegion;
class TiledDrawable;

class Skin : public Object, public Disposable {
public:
    // A drawable of the skin file format: a registered drawable's name and a tint. The reader never keeps one;
    // its section builds tinted copies.
    class TintedDrawable : public Object {
    public:
        std::string name;
        std::optional<Color> color;
    };
    class SkinJson;
    class SkinSerializer;
    class BitmapFontSerializer;
    class ColorSerializer;
    class TintedDrawableSerializer;

    using Resources = ObjectMap<std::string, Ref<Object>>;
    using ClassTags = ObjectMap<std::string, const Class *>;

    // Construction: empty; from a skin file (with the atlas beside it named like it, when there is one);
    // from a skin file over an atlas; over an atlas. The skin owns the atlas.
    Skin();
    explicit Skin(const Ref<FileHandle> &skinFile);
    Skin(const Ref<FileHandle> &skinFile, const Ref<TextureAtlas> &atlas);
    explicit Skin(const Ref<TextureAtlas> &atlas);

    // Reading and adding. Resources registered before a failure of load stay registered.
    virtual void load(const Ref<FileHandle> &skinFile);
    // Every region under its name, or name_index when it has an index.
    virtual void addRegions(const TextureAtlas &atlas);
    virtual void add(const std::string &name, const Ref<Object> &resource);
    virtual void add(const std::string &name, const Ref<Object> &resource, const Class *type);
    void add(const std::string &name, const Color &color);
    virtual void remove(const std::string &name, const Class *type);

    // Lookups. get fails with "No <type> registered with name: <name>"; drawables, regions, nine-patches and
    // sprites go to their own lookups, which build from regions on demand.
    virtual Ref<Object> get(const std::string &name, const Class *type);
    template <class T> Ref<T> get(const std::string &name = "default") {
        return std::dynamic_pointer_cast<T>(get(name, Class::of<T>()));
    }
    // The registered resource or none, never built.
    virtual Ref<Object> optional(const std::string &name, const Class *type);
    template <class T> Ref<T> optional(const std::string &name) {
        return std::dynamic_pointer_cast<T>(optional(name, Class::of<T>()));
    }
    virtual bool has(const std::string &name, const Class *type);
    virtual Ref<Resources> getAll(const Class *type);
    // The registered colour itself.
    virtual Color &getColor(const std::string &name);
    virtual Ref<BitmapFont> getFont(const std::string &name);
    virtual Ref<TextureRegion> getRegion(const std::string &name);
    // name_0, name_1, ... up to the first missing index; none without name_0.
    virtual Ref<Array<Ref<TextureRegion>>> getRegions(const std::string &name);
    virtual Ref<TiledDrawable> getTiledDrawable(const std::string &name);
    virtual Ref<NinePatch> getPatch(const std::string &name);
    virtual Ref<Sprite> getSprite(const std::string &name);
    virtual Ref<Drawable> getDrawable(const std::string &name);
    // The name this very object is registered under in the map of its own type.
    virtual std::optional<std::string> find(const Ref<Object> &resource);

    // Copies of drawables, plain or tinted.
    virtual Ref<Drawable> newDrawable(const std::string &name);
    virtual Ref<Drawable> newDrawable(const std::string &name, float r, float g, float b, float a);
    virtual Ref<Drawable> newDrawable(const std::string &name, const Color &tint);
    virtual Ref<Drawable> newDrawable(const Ref<Drawable> &drawable);
    virtual Ref<Drawable> newDrawable(const Ref<Drawable> &drawable, float r, float g, float b, float a);
    virtual Ref<Drawable> newDrawable(const Ref<Drawable> &drawable, const Color &tint);

    // Scale of what is built on demand from now on.
    virtual void scale(Drawable &drawable);
    virtual void setScale(float scale) { scale_ = scale; }
    // Gives the actor the style named like its current one with "-disabled" added (false) or removed (true).
    virtual void setEnabled(Actor &actor, bool enabled);
    virtual const Ref<TextureAtlas> &getAtlas() const { return atlas_; }
    // Disposes the atlas, then every disposable resource.
    void dispose() override;

    // The skin file reader: the mapper load() uses, and the live tag map it is built with.
    virtual Ref<Json> getJsonLoader(const Ref<FileHandle> &skinFile);
    ClassTags &getJsonClassTags() { return jsonClassTags_; }

    // Statics: the types of the default tags, in order; a style type whose widget is not in the library is
    // left out.
    static std::vector<const Class *> defaultTagClasses();

private:
    std::unordered_map<const Class *, Ref<Resources>> resources_;
    std::vector<const Class *> typeOrder_;
    Ref<TextureAtlas> atlas_;
    float scale_ = 1;
    ClassTags jsonClassTags_{24};
    bool disposed_ = false;
};

} // namespace vuz
