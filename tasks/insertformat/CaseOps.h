#pragma once
// What the case tasks do to one cell: its new text, or nothing when it stays as it is. The
// mappings are Unicode's, the same in every locale; a text may grow ("ß" becomes "SS").
#include <QAnyStringView>
#include <QString>

#include <optional>

namespace tasks::insertformat {

std::optional<QString> upperCase(QAnyStringView cell);
std::optional<QString> lowerCase(QAnyStringView cell);
// StringUtils::TitleCase, the rule the action list shows its items by.
std::optional<QString> titleCase(QAnyStringView cell);

} // namespace tasks::insertformat
