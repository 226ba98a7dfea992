#include "tasks/frame/CellText.h"

namespace tasks {

bool containsText(QAnyStringView cell, QStringView text) {
    return !text.isEmpty() && withText(cell, [text](auto t) { return t.contains(text); });
}

bool beginsWithText(QAnyStringView cell, QStringView text) {
    return !text.isEmpty() && withText(cell, [text](auto t) { return t.startsWith(text); });
}

bool endsWithText(QAnyStringView cell, QStringView text) {
    return !text.isEmpty() && withText(cell, [text](auto t) { return t.endsWith(text); });
}

bool isText(QAnyStringView cell, QStringView text) {
    return !text.isEmpty() && QAnyStringView::equal(cell, text);
}

} // namespace tasks
