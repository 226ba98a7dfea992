#include "app/mCodeBaseCsh.h"

namespace mCodeBaseCsh {

void SQL_s_Cache_FetchWindowPosition(const QString&) {}
void SQL_s_Cache_UpdateWindowPosition(const QString&, int, int, int, int, int) {}
void SQL_s_Cache_DeleteWindowRecord(const QString&) {}
std::optional<std::vector<WindowRecord>> SQL_f_Cache_FetchAllWindowSettings() { return std::nullopt; }

} // namespace mCodeBaseCsh
