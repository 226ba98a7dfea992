/*
 * Builds interface fonts. The two named system fonts come from the desktop's general font; other
 * names are families with a style hint. Sizes are set in pixels.
 */
#include "app/ViewFonts.h"

#include <QApplication>
#include <QFontDatabase>

namespace ViewFonts {

QFont font(const QString& name, int pixelSize, QFont::StyleHint hint) {
    QFont f;
    if (name.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0) {
        f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        // A zero or negative size means the standard size: font("System") is 13 pixels, and
        // font("System", 16) is 16 pixels.
        if (pixelSize <= 0) pixelSize = kSystemSize;
    } else if (name.compare(QLatin1String("SmallSystem"), Qt::CaseInsensitive) == 0) {
        f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        if (pixelSize <= 0) pixelSize = kSmallSystemSize;
    } else {
        f = QFont(name);
        f.setStyleHint(hint);
    }
    // Only a named family given no size keeps the family's default size.
    if (pixelSize > 0) f.setPixelSize(pixelSize);
    return f;
}

QFont smallSystem() { return font(QStringLiteral("SmallSystem")); }

QFont familyOrApplicationFont(const QString& family, int pixelSize) {
    QFont f = QFontDatabase::hasFamily(family) ? QFont(family) : QApplication::font();
    f.setPixelSize(pixelSize);
    return f;
}

} // namespace ViewFonts
