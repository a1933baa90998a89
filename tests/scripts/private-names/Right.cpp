// The other side of the cases for scripts/private-names (see Left.cpp).
#include "Engine.h"

/* namespace { int roundHalfUp; } in a comment is not code */
namespace vuz {

namespace {
int32_t roundHalfUp(float value) { return static_cast<int32_t>(value + 0.5f); }
class Cache;
using Callback = void (*)(int);
using Handler = void (*)(long);
constexpr int FAST = 1;
constexpr int TOP = 2, RIGHT = 16;
std::string text = "a } in a string";
auto sum = [](int a, int b) { return a + b; };
} // namespace

static const char *TITLE = "right";
const char *prefix = "right";
void Engine::stop() {}
void publicFunction(long count) {}
inline int twice(long value) { return 2 * static_cast<int>(value); }
template <class T> T larger(T a, T b, T c) { return larger(larger(a, b), c); }
const float EPSILON = 1e-4f;
struct Local;
int table[] = {3, 4};
extern const int shared = 1;
template <> struct Traits<Stage> {};
static_assert(sizeof(int) == 4);

} // namespace vuz
