#pragma once
// The texts the text box bench puts in the box: one kind of text, a given number of characters.
#include <QString>

#include <optional>

enum class BenchText { Xs, Words, Arabic, Hebrew, Ideographs, Tabs };

// The kind a --text value names (xs, words, arabic, hebrew, ideographs, tabs), if any.
std::optional<BenchText> benchTextNamed(const QString& name);

// `chars` characters of a kind: one line of x's, of words, of Arabic or Hebrew words, or of
// ideographs; or tab-delimited rows, a line each.
QString benchText(BenchText kind, int chars);
