#pragma once

namespace tasks::insertformat {
// Adds this folder's jobs to the action table.
void registerJobs();
} // namespace tasks::insertformat
