#pragma once
// The help pages: each a list of paragraphs, shown one after another with an empty line between.
#include <QString>
#include <QStringList>

namespace HelpTopics {

QStringList QuickStart();
QStringList Introduction();
QStringList Windows();
QStringList Menus();
QStringList Remove();

// Every paragraph, the last included, followed by two line ends.
QString fPage(const QStringList& paragraphs);

} // namespace HelpTopics
