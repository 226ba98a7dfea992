#pragma once
// Fills the action table with every job folder's entries.
void registerAllJobs();
