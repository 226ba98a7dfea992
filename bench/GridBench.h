#pragma once
// `vellumax-bench grid ...`: the grid store and view alone, without files.
int runGridBench(int argc, char** argv);
