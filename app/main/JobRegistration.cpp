/*
 * Registers no jobs: registerAllJobs is empty here.
 */
#include "app/main/JobRegistration.h"

void registerAllJobs() {}
