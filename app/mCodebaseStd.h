#pragma once
// Shared routines: messages, dock badges and timing.
#include <QString>

namespace mCodebaseStd {

void sDisplayInformationMessage(const QString& text);
void sDisplayWarningMessage(const QString& text);

// Badge on the program's icon while a task runs (acts only on platform "M").
void sDrawNoteIconDock();
void sResetDockIcon();

// Seconds as a Double, and the seconds elapsed since such a value.
double fStartTimerValue();
double fElaspsedTimerValue(double start);

} // namespace mCodebaseStd
