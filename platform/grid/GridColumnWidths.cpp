/*
 * Turns a comma-separated widths string into one pixel width per column. Each entry is parsed as
 * fixed pixels, a percentage turned into pixels, or a share. Fixed widths are rounded first, and
 * the shares split what remains. The minimum is applied last, so the widths can add up to more
 * than `available`.
 */
#include "platform/grid/GridColumnWidths.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The defaults, no fixed width and one share, are what empty, unreadable or negative entries, and
// columns with no entry, become.
struct Entry {
    double fixed = -1;  // pixels, when not a share
    double share = 1;
};

// With 400 available, "25%" gives a fixed 100, "2*" gives two shares, a bare "*" keeps the
// one-share default, "0*" gives no share, and "-5" gives one share.
Entry parse(QString text, int available) {
    text = text.trimmed();
    bool ok = false;
    if (text.endsWith(QLatin1Char('%'))) {
        const double percent = text.chopped(1).trimmed().toDouble(&ok);
        if (ok && percent >= 0) return {available * percent / 100.0, 0};
    } else if (text.endsWith(QLatin1Char('*'))) {
        const QString weight = text.chopped(1).trimmed();
        if (weight.isEmpty()) return {};
        const double share = weight.toDouble(&ok);
        if (ok && share >= 0) return {-1, share};
    } else {
        const double pixels = text.toDouble(&ok);
        if (ok && pixels >= 0) return {pixels, 0};
    }
    return {};
}

} // namespace

std::vector<int> ResolveColumnWidths(const QString& widths, int columns, int available, int minimum) {
    if (columns <= 0) return {};
    // A blank string means every column takes one share; entries beyond `columns` are ignored.
    const QStringList texts = widths.trimmed().isEmpty() ? QStringList() : widths.split(QLatin1Char(','));
    std::vector<Entry> entries(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns && i < texts.size(); ++i) entries[i] = parse(texts[i], available);

    // Fixed widths are rounded before the shares divide what they leave, so the total fits.
    long long fixedTotal = 0;
    double shareTotal = 0;
    for (const Entry& e : entries) {
        if (e.fixed >= 0) fixedTotal += std::lround(e.fixed);
        else shareTotal += e.share;
    }
    // Fixed widths larger than the space leave zero for the shares.
    const double left = static_cast<double>(std::max(0LL, available - fixedTotal));

    std::vector<int> result(entries.size());
    // Shares are handed out by running totals, so rounding never loses or adds a pixel.
    double shareSoFar = 0;
    int givenSoFar = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        int w;
        if (e.fixed >= 0) {
            w = static_cast<int>(std::lround(e.fixed));
        } else {
            shareSoFar += e.share;
            // With 300 available and "50,*,2*", left is 250 and the share total is 3. The first
            // share column gets round(83.3)=83; the second gets 250-83=167, for 300 in all. With
            // no shares at all, each share column gets 0 before the minimum.
            const int upTo = shareTotal > 0 ? static_cast<int>(std::lround(left * shareSoFar / shareTotal)) : 0;
            w = upTo - givenSoFar;
            givenSoFar = upTo;
        }
        result[i] = std::max(w, minimum);
    }
    return result;
}

} // namespace platform
