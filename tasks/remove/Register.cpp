#include "tasks/remove/Register.h"

namespace tasks::remove {
void registerJobs() {}
} // namespace tasks::remove
