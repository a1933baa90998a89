// One side of the cases for scripts/private-names; Right.cpp is the other, expected.txt what the check prints.
#include "Engine.h"

namespace vuz {
namespace {

int roundHalfUp(float value) { return static_cast<int>(value + 0.5f); }
int roundHalfUp(double value) { return static_cast<int>(value + 0.5); } // an overload in one file is one name

struct Cache {
    int hits = 0;
    static int misses(); // a member, not a namespace name
};

using Callback = void (*)(int); // the same alias in both files is allowed
using Handler = void (*)(int);  // another meaning for the same alias is not

enum Mode { FAST, SLOW }; // a plain enum's values stand beside it
enum class Shade { LIGHT, DARK };

TEST(Suite, RoundsHalfUp) { EXPECT_EQ(1, roundHalfUp(0.5f)); } // a macro call names nothing

const char *const BRACES = R"(namespace { int hidden; } {)"; // a raw string's braces are text
const char OPEN = '{';
constexpr long MANY = 1'000'000;
constexpr int LEFT = 8, RIGHT = 16;

} // namespace

static const char *const TITLE = "left";
const char *prefix = "left"; // a variable pointer to const has one definition in the program
void Engine::run() {}        // defined here, declared elsewhere
Engine::Engine() : count_{0}, name_("engine") {}
void publicFunction(int count = 2) {}
inline int twice(int value) { return 2 * value; }
template <class T> T larger(T a, T b) { return a < b ? b : a; }
constexpr float EPSILON = 1e-3f;
struct Local {
    void f() { static int counter = 0; }
};
int table[] = {1, 2};
extern const int shared;
template <> struct Traits<Engine> {};

} // namespace vuz
