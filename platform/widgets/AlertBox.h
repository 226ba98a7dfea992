#pragma once
// The look every message box of the program shares: the program's name as title, a heading over
// an explanation, both plain text. The caller adds the buttons and shows it.
#include <QString>

class QMessageBox;

namespace platform {

// Width of the explanation's text, as alerts have it: a one-sentence message takes one or two
// lines; a longer one wraps at this width.
constexpr int kAlertTextWidth = 420;

void setUpAlert(QMessageBox& box, const QString& heading, const QString& explanation);

} // namespace platform
