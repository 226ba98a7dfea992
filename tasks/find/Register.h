#pragma once

namespace tasks::find {
// Adds this folder's jobs to the action table.
void registerJobs();
} // namespace tasks::find
