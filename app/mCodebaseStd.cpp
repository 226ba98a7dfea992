#include "app/mCodebaseStd.h"

#include "platform/Seams.h"

namespace mCodebaseStd {

void sDisplayInformationMessage(const QString& text) { platform::messages().information(text); }
void sDisplayWarningMessage(const QString& text) { platform::messages().warning(text); }

void sDrawNoteIconDock() {}
void sResetDockIcon() {}

double fStartTimerValue() { return platform::clock().seconds(); }
double fElaspsedTimerValue(double start) { return platform::clock().seconds() - start; }

} // namespace mCodebaseStd
