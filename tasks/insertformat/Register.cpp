#include "tasks/insertformat/Register.h"

namespace tasks::insertformat {
void registerJobs() {}
} // namespace tasks::insertformat
