#pragma once
// `vellumax-bench textbox ...`: the task dialogs' text box holding one long line: how soon it shows
// the text, and how soon it answers each key.
int runTextBoxBench(int argc, char** argv);
