// Feeds arbitrary text to the skin file reader over a fixed atlas and font (on a surfaceless GL context, as
// regions and fonts need textures): it must read the file or refuse it inside "Error reading file: ".
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "backends/ios/IOSGLES20.h"
#include "vuz/Files.h"
#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/TextureAtlas.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/utils/SerializationException.h"

namespace {

using vuz::FileHandle;
using vuz::make;
using vuz::Ref;

// Internal files live in the fuzz folder; every other kind is refused by pointing nowhere.
class FuzzFiles : public vuz::Files {
public:
    // Takes the folder that every path handed out below is placed under, whatever kind of file is
    // asked for.
    explicit FuzzFiles(std::string root) : root_(std::move(root)) {}
    // The file type is ignored: a skin that asks for any kind gets root_ + "/" + path, so
    // "ui/skin.json" means <root>/ui/skin.json. Paths are joined as text, without a check that the
    // file exists.
    Ref<FileHandle> getFileHandle(const std::string &path, FileType) override { return internal(path); }
    Ref<FileHandle> classpath(const std::string &path) override { return internal(path); }
    Ref<FileHandle> internal(const std::string &path) override { return make<FileHandle>(root_ + "/" + path); }
    Ref<FileHandle> external(const std::string &path) override { return internal(path); }
    Ref<FileHandle> absolute(const std::string &path) override { return internal(path); }
    Ref<FileHandle> local(const std::string &path) override { return internal(path); }
    std::string getExternalStoragePath() override { return root_; }
    bool isExternalStorageAvailable() override { return false; }
    std::string getLocalStoragePath() override { return root_; }
    bool isLocalStorageAvailable() override { return false; }

private:
    std::string root_;
};

// Replaces the whole file, so a short input leaves no tail of a longer one before it. Binary mode
// keeps the bytes as given, and the stream closes on return, so a reader opened afterwards sees
// the full text.
void write(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Everything the runs share, built once: the folder with atlas and font, the GL context and the
// parsed atlas. Member order matters, as files is initialised from root.
struct Fixture {
    // The process id keeps fuzzing jobs that run side by side out of each other's folders.
    std::string root = "/tmp/vuz_fuzz_skin_" + std::to_string(::getpid());
    FuzzFiles files{root};
    vuz::IOSGLES20 gl;
    // Parsed once; each run builds its own atlas over it.
    Ref<vuz::TextureAtlas::TextureAtlasData> data;

    // The steps depend on each other: the context must be current and the engine's statics set
    // before the texture at the end can be made, and the files must be written before the atlas is
    // parsed.
    Fixture() {
        // An extension entry point, which has to be looked up at run time.
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) std::abort();
        // Must come before eglCreateContext, which makes a context for the API bound at that
        // moment.
        eglBindAPI(EGL_OPENGL_ES_API);
        EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (context == EGL_NO_CONTEXT) std::abort();
        // No surface is bound for drawing or reading; texture uploads need only the context.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
        // These statics point into this object, so it has to outlive every use of the engine.
        vuz::Vuz::gl = &gl;
        vuz::Vuz::gl20 = &gl;
        vuz::Vuz::files = &files;

        std::filesystem::create_directories(root + "/ui");
        // One region for each form a skin may refer to: split and padded, rotated, stripped of its
        // blank edge, a numbered sequence, plain, and a 32 by 32 area of the size the font file
        // declares.
        write(root + "/ui/ui.atlas", "page.png\nsize: 64, 64\n"
                                     "frame\n  xy: 0, 0\n  size: 12, 12\n  split: 4, 4, 4, 4\n  pad: 1, 2, 3, 4\n"
                                     "turned\n  rotate: true\n  xy: 16, 0\n  size: 8, 4\n"
                                     "stripped\n  xy: 24, 0\n  size: 6, 8\n  orig: 10, 12\n  offset: 1, 2\n"
                                     "walk\n  xy: 0, 16\n  size: 4, 4\n  index: 0\n"
                                     "walk\n  xy: 4, 16\n  size: 4, 4\n  index: 1\n"
                                     "plain\n  xy: 0, 24\n  size: 24, 16\n"
                                     "font\n  xy: 32, 32\n  size: 32, 32\n");
        // A font of two glyphs, "A" (65) and "M" (77), small enough to parse on each run.
        write(root + "/ui/font.fnt",
              "info face=\"t\" size=10 padding=1,1,1,1 spacing=0,0\n"
              "common lineHeight=12 base=10 scaleW=32 scaleH=32 pages=1 packed=0\n"
              "page id=0 file=\"font.png\"\nchars count=2\n"
              "char id=65 x=1 y=1 width=5 height=7 xoffset=0 yoffset=2 xadvance=6 page=0 chnl=0\n"
              "char id=77 x=13 y=1 width=7 height=9 xoffset=1 yoffset=1 xadvance=8 page=0 chnl=0\n");
        auto atlasFile = files.internal("ui/ui.atlas");
        data = make<vuz::TextureAtlas::TextureAtlasData>(atlasFile, atlasFile->parent(), false);
        // No page.png is ever written; a new pixmap of the page's declared size, 64 by 64, gives
        // the regions their texture.
        data->getPages().items[0]->texture =
            make<vuz::Texture>(make<vuz::Pixmap>(64, 64, vuz::Pixmap::Format::RGBA8888), false);
    }
};

// Set by LLVMFuzzerInitialize, which must have run before the first input.
Fixture *fixture = nullptr;

} // namespace

// Does the costly set-up once, outside the runs; a missing display or context ends the process
// here.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fixture = new Fixture; // lives as long as the process, like the GL display
    return 0;
}

// The skin loads from a file handle, so each input first becomes ui/skin.json beside the atlas and
// font it may name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size) {
    Fixture &f = *fixture;
    write(f.root + "/ui/skin.json", std::string(reinterpret_cast<const char *>(bytes), size));
    // A new skin and atlas for each input, so that nothing registered by one text can be found by
    // the next.
    auto skin = make<vuz::Skin>(make<vuz::TextureAtlas>(*f.data));
    try {
        // Only a serialization error is caught below; an exception of another type leaves this
        // function and ends the process as a find.
        skin->load(f.files.internal("ui/skin.json"));
    } catch (const vuz::SerializationException &e) {
        // The only accepted refusal; its message must name the file.
        if (std::string(e.what()).rfind("Error reading file: ", 0) != 0) std::abort();
    }
    // Fonts read from files own their page textures; the shared atlas page stays.
    if (auto fonts = skin->getAll(vuz::Class::of<vuz::BitmapFont>()))
        for (const auto &entry : *fonts)
            std::static_pointer_cast<vuz::BitmapFont>(entry.value)->dispose();
    return 0;
}
