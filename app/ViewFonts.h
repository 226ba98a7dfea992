#pragma once
// The interface fonts the window designs name. Design text sizes are pixel sizes: the designs
// were drawn at one point per pixel, and their row heights and control sizes assume it.
#include <QFont>
#include <QString>

namespace ViewFonts {

inline constexpr int kSmallSystemSize = 11;
inline constexpr int kSystemSize = 13;

// "System" and "SmallSystem" are the desktop's interface font at the two standard sizes;
// any other name is a family, with a fallback of the kind `hint` when it is not installed.
QFont font(const QString& name, int pixelSize = 0, QFont::StyleHint hint = QFont::SansSerif);
QFont smallSystem();
// The family at that size when it is installed, otherwise the application's font at that size.
QFont familyOrApplicationFont(const QString& family, int pixelSize);

} // namespace ViewFonts
