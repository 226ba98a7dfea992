#pragma once
// `vellumax-bench run ...`: opens a file through the real main window offscreen, runs action-list
// items through the dispatcher, saves, and prints one JSON line per step.
int runBench(int argc, char** argv);
