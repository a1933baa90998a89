// The game's executable: the platform layer's launcher runs the game until it ends.

#include "backends/ios/launcher/IOSLauncher.h"

int main(int c, char **v) {
    return vuz::IOSLauncher::main(c, v);
}
