#pragma once
// What the cache file's schema says of its table `csh_win_main`, read from the schema alone, which
// runs no view or trigger. The file holds nothing but window places, so the table is fit only as
// a plain one (neither a view nor virtual, with row numbers) with no trigger on it, holding the six
// place columns and taking a row of just those six: any further column may be left empty, or fills
// itself. Whatever else the file holds does not matter.
#include <optional>

namespace mCodeBaseCsh {

class CacheConnection;

enum class CacheTable { Missing, Fit, Unfit };

// Nothing when the schema could not be read; the connection keeps the error.
std::optional<CacheTable> fCacheTable(CacheConnection& cache);

} // namespace mCodeBaseCsh
