// vellumax-bench: generates data and times the real main window's jobs offscreen.
#include "bench/Generate.h"
#include "bench/GridBench.h"
#include "bench/RunBench.h"
#include "bench/TextBoxBench.h"

#include <cstdio>
#include <cstring>

// Only the first argument picks the command, and the whole argv is passed on, so each command
// reads its own options from index 2 on. A missing or unknown command prints usage and returns 2.
int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "grid") == 0) return runGridBench(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "generate") == 0) return runGenerate(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "run") == 0) return runBench(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "textbox") == 0) return runTextBoxBench(argc, argv);
    std::fprintf(stderr, "usage: vellumax-bench generate ROWS COLS FILE | run ... | grid ... | textbox ...\n");
    return 2;
}
