#include "app/CacheSchema.h"

#include "app/CacheConnection.h"

#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <set>
#include <vector>

namespace mCodeBaseCsh {

namespace {

const QString kTable = QStringLiteral("csh_win_main");

// The columns a window's place is stored in.
const QStringList kColumns = {QStringLiteral("win_name"), QStringLiteral("win_height"), QStringLiteral("win_width"),
                              QStringLiteral("win_left"), QStringLiteral("win_top"),    QStringLiteral("win_transp")};

// The kinds of entry the schema holds under the table's name, and of triggers on it.
std::optional<std::set<QString>> entryKinds(CacheConnection& cache) {
    QSqlQuery entries(cache.db());
    if (!cache.run(entries,
                   QStringLiteral("SELECT type FROM sqlite_master WHERE (type IN ('table', 'view') AND name = ? "
                                  "COLLATE NOCASE) OR (type = 'trigger' AND tbl_name = ? COLLATE NOCASE)"),
                   {kTable, kTable}))
        return std::nullopt;
    std::set<QString> kinds;
    while (entries.next()) kinds.insert(entries.value(0).toString());
    if (!cache.readToTheEnd(entries)) return std::nullopt;
    return kinds;
}

// Neither a virtual table nor one without row numbers (the module addresses rows by theirs).
std::optional<bool> isPlainTable(CacheConnection& cache) {
    QSqlQuery kind(cache.db());
    if (!cache.run(kind, QStringLiteral("PRAGMA main.table_list(csh_win_main)"))) return std::nullopt;
    const bool plain = kind.next() && kind.value(2).toString() == QLatin1String("table") && kind.value(4).toInt() == 0;
    if (!cache.readToTheEnd(kind)) return std::nullopt;
    return plain;
}

// The six columns are there, and a row of just them leaves no further column empty that may not
// be: one NOT NULL without a default (or with NULL as its default), unless it is a lone INTEGER
// PRIMARY KEY, the row's own number, which fills itself.
std::optional<bool> takesARowOfTheSix(CacheConnection& cache) {
    QSqlQuery columns(cache.db());
    if (!cache.run(columns, QStringLiteral("PRAGMA main.table_info(csh_win_main)"))) return std::nullopt;
    struct Further {
        bool needsAValue, integerKey;
    };
    std::set<QString> present;
    std::vector<Further> further;
    int keys = 0;
    while (columns.next()) {
        const QString name = columns.value(1).toString().toLower();
        const bool key = columns.value(5).toInt() != 0;
        keys += key ? 1 : 0;
        if (kColumns.contains(name)) {
            present.insert(name);
            continue;
        }
        const QVariant fallback = columns.value(4);
        const bool needsAValue =
            columns.value(3).toInt() != 0 &&
            (fallback.isNull() || fallback.toString().compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0);
        further.push_back(
            {needsAValue, key && columns.value(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0});
    }
    if (!cache.readToTheEnd(columns)) return std::nullopt;
    return present.size() == std::size_t(kColumns.size()) &&
           std::all_of(further.begin(), further.end(),
                       [&](const Further& f) { return !f.needsAValue || (keys == 1 && f.integerKey); });
}

} // namespace

std::optional<CacheTable> fCacheTable(CacheConnection& cache) {
    const auto kinds = entryKinds(cache);
    if (!kinds) return std::nullopt;
    if (kinds->count(QStringLiteral("view")) != 0 || kinds->count(QStringLiteral("trigger")) != 0)
        return CacheTable::Unfit;
    if (kinds->count(QStringLiteral("table")) == 0) return CacheTable::Missing;
    for (const auto look : {isPlainTable, takesARowOfTheSix}) {
        const auto fit = look(cache);
        if (!fit) return std::nullopt;
        if (!*fit) return CacheTable::Unfit;
    }
    return CacheTable::Fit;
}

} // namespace mCodeBaseCsh
