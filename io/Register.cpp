#include "io/Register.h"

namespace io {
void registerJobs() {}
}
