#include "bench/GridBench.h"

int runGridBench(int, char**) { return 0; }
