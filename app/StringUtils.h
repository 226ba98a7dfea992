#pragma once
// Text routines shared by the tasks and the action list.
#include <QString>

namespace StringUtils {

// A letter starts a word when the character before it is not a letter, digit or apostrophe;
// every other letter is lower case.
QString TitleCase(const QString& text);

} // namespace StringUtils
