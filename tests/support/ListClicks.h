#pragma once
// The action list's rows reached as a user reaches them: found by the text they show, clicked
// and double-clicked with the mouse.
#include "controls/sourcelist/SourceList.h"
#include "platform/Seams.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>

#include <memory>

namespace ListClicks {

// The middle of the band of a row the list has laid out.
inline QPoint middleOf(const SourceListRow* r) { return QPoint(100, r->rowTop + 10); }

inline void click(SourceList* list, const SourceListRow* r) { QTest::mouseClick(list, Qt::LeftButton, {}, middleOf(r)); }

// The program's clock, which the list times double clicks on, standing still while it lives, a
// double-click time past the clock it stands in for; that one is put back at the end.
class HeldClock : public platform::Clock {
public:
    HeldClock() = default;
    double seconds() const override { return now_; }

    static std::unique_ptr<platform::Clock> holdPastAnyClick() {
        auto held = std::make_unique<HeldClock>();
        held->now_ = platform::clock().seconds() + QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0 + 1;
        return platform::setClock(std::move(held));
    }

private:
    double now_ = 0;
};

// Press, release, double-click event, release: the two presses at one instant, which no earlier
// click is within the double-click time of.
inline void doubleClick(SourceList* list, const SourceListRow* r) {
    struct PutBack {
        std::unique_ptr<platform::Clock> previous = HeldClock::holdPastAnyClick();
        ~PutBack() { platform::setClock(std::move(previous)); }
    } putBack;
    click(list, r);
    QTest::mouseDClick(list, Qt::LeftButton, {}, middleOf(r));
    QTest::mouseRelease(list, Qt::LeftButton, {}, middleOf(r));
}

// The task item that shows `text` under the first title, its folder alone opened, so that it is
// in view; nullptr when none.
inline SourceListItem* taskItem(SourceList* list, const QString& text) {
    auto* actions = dynamic_cast<SourceListTitle*>(list->Item(0));
    if (!actions) return nullptr;
    SourceListItem* found = nullptr;
    for (auto& f : actions->Rows()) {
        auto* folder = dynamic_cast<SourceListFolder*>(f.get());
        if (!folder) continue;
        SourceListItem* here = nullptr;
        for (auto& i : folder->Rows())
            if (auto* item = dynamic_cast<SourceListItem*>(i.get()); item && item->text() == text) here = item;
        folder->setExpanded(here != nullptr);
        if (here) found = here;
    }
    return found;
}

} // namespace ListClicks
