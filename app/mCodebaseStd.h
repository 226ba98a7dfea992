#pragma once
// Shared routines: messages, dock badges, timing and the tag reader.
#include <QString>

namespace mCodebaseStd {

// Modal dialogs headed "INFORMATION:" / "WARNING:" with the text below; the only way messages
// reach the user. Each badges the icon while it is open.
void sDisplayInformationMessage(const QString& text);
void sDisplayWarningMessage(const QString& text);

// Badge on the program's icon while a task runs; they act only on platform "M".
void sDrawNoteIconDock();
void sDrawCautionIconDock();
void sResetDockIcon();

// Seconds on a monotonic clock as a Double, and the seconds elapsed since such a value.
double fStartTimerValue();
double fElaspsedTimerValue(double start);

// The text between the first "<tag>" and the first "</tag>" of source, tags found ignoring case;
// "" when either tag is missing or the closing tag comes before the end of the opening one.
QString fParseXMLTypeFile(const QString& source, const QString& tag);

} // namespace mCodebaseStd
