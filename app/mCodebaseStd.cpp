/*
 * Wraps the platform seams for message boxes, dock badges and the clock, and reads one tag out of
 * a text. Each message call draws its badge, shows the box through platform::messages() and then
 * resets the icon, so the badge lasts only while the box is open. The badge calls act only when
 * mCodeBaseGlv's pPlatform equals "M" in any case. While pPlatform is still empty, they do
 * nothing.
 */
#include "app/mCodebaseStd.h"

#include "app/mCodeBaseGlv.h"
#include "platform/widgets/DockBadge.h"
#include "platform/Seams.h"

namespace mCodebaseStd {

namespace {
// Badges belong to the Mac dock; elsewhere they are left out.
bool onPlatformWithDock() { return mCodeBaseGlv::GETpPlatform().compare("M", Qt::CaseInsensitive) == 0; }
} // namespace

void sDisplayInformationMessage(const QString& text) {
    sDrawNoteIconDock();
    platform::messages().information(text);
    sResetDockIcon();
}

void sDisplayWarningMessage(const QString& text) {
    sDrawCautionIconDock();
    platform::messages().warning(text);
    sResetDockIcon();
}

void sDrawNoteIconDock() {
    if (onPlatformWithDock()) platform::drawDockBadge(platform::DockBadge::Note);
}

void sDrawCautionIconDock() {
    if (onPlatformWithDock()) platform::drawDockBadge(platform::DockBadge::Caution);
}

void sResetDockIcon() {
    if (onPlatformWithDock()) platform::resetDockIcon();
}

double fStartTimerValue() { return platform::clock().seconds(); }
// The difference is meaningful only for a start value taken from the same platform clock by
// fStartTimerValue.
double fElaspsedTimerValue(double start) { return platform::clock().seconds() - start; }

// Both tags are searched from the start of the text. Example: source "<A>x</a>" with tag "a" gives
// p 0, start 3 and q 4, so the result is "x". "<a></a>" gives "", and "</a><a>" gives q 0, which
// is less than start 3, so the result is "".
QString fParseXMLTypeFile(const QString& source, const QString& tag) {
    const QString opening = "<" + tag + ">";
    const qsizetype p = source.indexOf(opening, 0, Qt::CaseInsensitive);
    const qsizetype q = source.indexOf("</" + tag + ">", 0, Qt::CaseInsensitive);
    if (p < 0 || q < 0) return {};
    const qsizetype start = p + opening.size();
    if (q < start) return {};
    return source.mid(start, q - start);
}

} // namespace mCodebaseStd
