// vellumax-bench: generates data and times the real main window's jobs offscreen.
#include <cstdio>

int main(int, char**) {
    std::fprintf(stderr, "usage: vellumax-bench generate ROWS COLS FILE | run ...\n");
    return 2;
}
