// A headless engine demo: builds a small scene, runs it for a fixed number of frames with a
// fixed dt and prints the resulting tree.
#include <cstdio>

int main() {
    std::puts("engine demo: the node tree arrives with the engine core");
    return 0;
}
