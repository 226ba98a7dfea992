#pragma once
// A /proc/self/status field in MB (VmHWM: peak resident set, VmRSS: current); -1 when unreadable.
double statusMb(const char* field);
