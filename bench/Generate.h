#pragma once
// `vellumax-bench generate ROWS COLS FILE`: a reproducible messy CSV file.
int runGenerate(int argc, char** argv);
