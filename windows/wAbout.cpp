#include "windows/wAbout.h"

#include "app/Pictures.h"
#include "app/ViewFonts.h"
#include "app/mCodeBaseGlv.h"
#include "app/mProgramInfo.h"

#include <QLabel>

namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 144;

// Plain text format keeps markup characters in the program's strings from being interpreted, and
// the text colour is forced to black whatever the palette gives.
QLabel* addLabel(QWidget* parent, const char* name, const QRect& r, const QFont& font, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(r);
    l->setFont(font);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    return l;
}

} // namespace

wAbout::wAbout()
    : PlacedWindow(QStringLiteral("About"),
                   Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(kWidth, kHeight);
    _CreateControls0();
    Event_Open();
}

void wAbout::_CreateControls0() {
    const QFont system = ViewFonts::font(QStringLiteral("System"));
    const QFont small = ViewFonts::smallSystem();
    sttProgramName = addLabel(this, "sttProgramName", {134, 20, 405, 20}, system, QStringLiteral("Name"));
    sttVersion = addLabel(this, "sttVersion", {325, 72, 214, 20}, small, QStringLiteral("Version"));
    sttCopyright =
        addLabel(this, "sttCopyright", {134, 72, 167, 20}, small, QStringLiteral("\u00A9 2005 Tessaline"));
    sttProgramSubName = addLabel(this, "sttProgramSubName", {134, 46, 405, 20}, system, QStringLiteral("SubName"));
    canIcon = new QLabel(this);
    canIcon->setObjectName(QStringLiteral("canIcon"));
    canIcon->setGeometry(20, 20, 105, 104);
    canIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    canIcon->setFocusPolicy(Qt::NoFocus);
    canIcon->setPixmap(Pictures::Vellumax1());
}

// Example: version "1.2", platform "X" and build "34" give "Version: 1.2 - X - 34".
QString wAbout::fVersionLine(const QString& version, const QString& platform, const QString& build) {
    return "Version: " + version + " - " + platform + " - " + build;
}

void wAbout::Event_Open() {
    sGetWindowPosition();
    const QString platform = mCodeBaseGlv::GETpPlatform();
    sttProgramName->setText(mProgramInfo::GETpProgramName());
    sttProgramSubName->setText(mProgramInfo::GETpProgramSubName());
    sttVersion->setText(
        fVersionLine(mProgramInfo::GETpProgramVersion(), platform, mProgramInfo::GETpProgramBuild()));
}
