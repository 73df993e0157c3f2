// The start-up that `carcrash --version` is measured against: a program linked with the
// program's shared libraries except the window's, the sound card's and OpenGL's (SDL2 and
// libepoxy, with what they pull in), which prints a line and ends.

#include <cstdio>

int main() {
    std::printf("carcrash start-up peer\n");
    return 0;
}
