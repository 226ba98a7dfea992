#include "bench/TextBoxBench.h"

#include "app/ViewFonts.h"
#include "bench/ProcessMemory.h"
#include "platform/textbox/TextArea.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The box as the task dialogs make it.
void dress(platform::TextArea& box) {
    box.resize(246, 58);
    box.setFont(ViewFonts::font(QStringLiteral("System")));
    box.setTabChangesFocus(true);
    box.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// Until the box is painted with what it now holds.
void shown(platform::TextArea& box) {
    box.viewport()->repaint();
    QApplication::processEvents();
}

double timed(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

void press(platform::TextArea& box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&box, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&box, &up);
}

void line(const char* step, double ms, int chars, const char* extra = "") {
    std::printf("{\"step\":\"%s\",\"seconds\":%.4f,\"chars\":%d,\"peak_rss_mb\":%.1f%s}\n", step, ms / 1000, chars,
                statusMb("VmHWM"), extra);
    std::fflush(stdout);
}

// A key pressed `times` times, each answered and painted before the next: the slowest and the median.
void keys(platform::TextArea& box, const char* step, int times, const std::function<void()>& before,
          const std::function<void()>& key) {
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
        if (before) before();
        ms.push_back(timed([&] {
            key();
            shown(box);
        }));
    }
    std::sort(ms.begin(), ms.end());
    std::printf("{\"step\":\"%s\",\"keys\":%d,\"median_ms\":%.2f,\"max_ms\":%.2f,\"chars\":%d}\n", step, times,
                ms[ms.size() / 2], ms.back(), int(box.text().size()));
    std::fflush(stdout);
}

// Lets the box lay out, between keys, the rows not in view.
void idle() {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace

int runTextBoxBench(int argc, char** argv) {
    int chars = 1'000'000;
    bool words = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--words") == 0)
            words = true;
        else
            chars = std::atoi(argv[i]);
    }
    if (chars < 1) {
        std::fprintf(stderr, "usage: vellumax-bench textbox [CHARS] [--words]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int appArgc = 1;
    QApplication app(appArgc, argv);
    const QString text = words ? QStringLiteral("word ").repeated(chars / 5 + 1).left(chars) : QString(chars, u'x');

    platform::TextArea box;
    dress(box);
    box.show();
    box.setFocus();
    shown(box);
    line("set_text", timed([&] {
             box.setText(text);
             shown(box);
         }),
         chars);
    line("ctrl_end_at_once", timed([&] {
             press(box, Qt::Key_End, Qt::ControlModifier);
             shown(box);
         }),
         chars);
    box.setText(QString());
    shown(box);
    QApplication::clipboard()->setText(text);
    line("paste", timed([&] {
             box.paste();
             shown(box);
         }),
         chars);
    idle();

    const int times = 20;
    const auto at = [&](int position) { return [&box, position] { box.setCursorPosition(position); }; };
    const auto type = [&] { press(box, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y")); };
    keys(box, "type_at_end", times, {}, type);
    keys(box, "backspace_at_end", times, {}, [&] { press(box, Qt::Key_Backspace); });
    keys(box, "type_in_the_middle", times, at(chars / 2), type);
    keys(box, "type_at_the_start", times, at(0), type);
    keys(box, "delete_at_the_start", times, at(0), [&] { press(box, Qt::Key_Delete); });
    keys(box, "ctrl_backspace_in_the_middle", times, at(chars / 2), [&] { press(box, Qt::Key_Backspace, Qt::ControlModifier); });
    keys(box, "ctrl_right_in_the_middle", times, at(chars / 2), [&] { press(box, Qt::Key_Right, Qt::ControlModifier); });
    keys(box, "down", times, at(chars / 2), [&] { press(box, Qt::Key_Down); });
    keys(box, "page_down", times, {}, [&] { press(box, Qt::Key_PageDown); });
    keys(box, "up", times, {}, [&] { press(box, Qt::Key_Up); });
    idle();
    keys(box, "ctrl_end", times, at(0), [&] { press(box, Qt::Key_End, Qt::ControlModifier); });
    keys(box, "ctrl_home", times, {}, [&] { press(box, Qt::Key_Home, Qt::ControlModifier); });
    keys(box, "shift_ctrl_end", times, at(0), [&] { press(box, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier); });
    keys(box, "type_over_everything", 3, [&] { box.selectAll(); }, type);
    return 0;
}
