#pragma once

namespace tasks::remove {
// Adds this folder's jobs to the action table.
void registerJobs();
} // namespace tasks::remove
