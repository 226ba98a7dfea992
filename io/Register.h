#pragma once
namespace io {
// Adds this folder's jobs to the action table.
void registerJobs();
}
