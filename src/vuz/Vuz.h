#pragma once
// The global service slots, filled once by the platform layer at launch (app first) and read everywhere.

namespace vuz {

class Application;
class Graphics;
class Audio;
class Input;
class Files;
class Net;
class GL20;
class GL30;

class Vuz {
public:
    Vuz() = delete;
    static inline Application *app = nullptr;
    static inline Graphics *graphics = nullptr;
    static inline Audio *audio = nullptr;
    static inline Input *input = nullptr;
    static inline Files *files = nullptr;
    static inline Net *net = nullptr;
    static inline GL20 *gl = nullptr;
    static inline GL20 *gl20 = nullptr;
    static inline GL30 *gl30 = nullptr;
};

} // namespace vuz
