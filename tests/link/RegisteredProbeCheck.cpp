// Exits 0 when the type registered in the probe library is known by name in a plain program (no test
// framework, no reference to the registering file).

#include <cstdio>
#include <exception>

#include "vuz/utils/reflect/ClassReflection.h"

int main() {
    try {
        if (vuz::ClassReflection::forName("vuz::test::RegisteredProbe") != nullptr) return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    std::fprintf(stderr, "vuz::test::RegisteredProbe was not registered\n");
    return 1;
}
