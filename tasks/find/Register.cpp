#include "tasks/find/Register.h"

namespace tasks::find {
void registerJobs() {}
} // namespace tasks::find
