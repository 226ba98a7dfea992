#include "bench/TextBoxBench.h"

#include "app/ViewFonts.h"
#include "bench/BenchTexts.h"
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
#include <optional>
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

// Lets the box lay out the rows not in view, as it does while nobody types.
void idle(platform::TextArea& box) {
    QElapsedTimer t;
    t.start();
    // Bounded, so that a box that never finished would still let the bench end.
    while (box.isLayingOut() && t.elapsed() < 600'000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();
}

// A key pressed `times` times, each answered and painted before the next, on a box that holds
// the whole text but for a little: where keys have taken much of it, it is put back (untimed,
// and laid out) first. Prints the slowest and the median, and the fewest characters the box held
// when a key was pressed.
class KeySteps {
public:
    KeySteps(platform::TextArea& box, const QString& text) : box_(box), text_(text) {}

    void run(const char* step, int times, const std::function<void()>& before, const std::function<void()>& key) {
        std::vector<double> ms;
        qsizetype fewest = -1;
        for (int i = 0; i < times; ++i) {
            restore();
            if (before) before();
            fewest = fewest < 0 ? box_.text().size() : std::min(fewest, box_.text().size());
            ms.push_back(timed([&] {
                key();
                shown(box_);
            }));
        }
        std::sort(ms.begin(), ms.end());
        std::printf("{\"step\":\"%s\",\"keys\":%d,\"median_ms\":%.2f,\"max_ms\":%.2f,\"chars\":%d}\n", step, times,
                    ms[ms.size() / 2], ms.back(), int(fewest));
        std::fflush(stdout);
    }

private:
    void restore() {
        if (box_.text().size() >= text_.size() - slack()) return;
        box_.setText(text_);
        idle(box_);
    }
    // What the keys may take before the text is put back: 0.1%, at least 20 characters.
    qsizetype slack() const { return std::max<qsizetype>(20, text_.size() / 1000); }

    platform::TextArea& box_;
    const QString& text_;
};

} // namespace

int runTextBoxBench(int argc, char** argv) {
    int chars = 1'000'000;
    std::optional<BenchText> kind = BenchText::Xs;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--words") == 0)
            kind = BenchText::Words;
        else if (std::strcmp(argv[i], "--text") == 0 && i + 1 < argc)
            kind = benchTextNamed(QString::fromLocal8Bit(argv[++i]));
        else
            chars = std::atoi(argv[i]);
    }
    if (chars < 1 || !kind) {
        std::fprintf(stderr, "usage: vellumax-bench textbox [CHARS] [--text xs|words|arabic|hebrew|ideographs|tabs] "
                             "[--words]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int appArgc = 1;
    QApplication app(appArgc, argv);
    const QString text = benchText(*kind, chars);

    platform::TextArea box;
    dress(box);
    box.show();
    box.setFocus();
    shown(box);
    // Each step's time, and the characters the box then holds.
    const auto step = [&](const char* name, const std::function<void()>& work) {
        const double ms = timed([&] {
            work();
            shown(box);
        });
        line(name, ms, int(box.text().size()));
    };
    step("set_text", [&] { box.setText(text); });
    step("ctrl_end_at_once", [&] { press(box, Qt::Key_End, Qt::ControlModifier); });
    box.setText(QString());
    shown(box);
    QApplication::clipboard()->setText(text);
    step("paste", [&] { box.paste(); });
    idle(box);

    const int times = 20;
    KeySteps keys(box, text);
    const auto at = [&](int position) { return [&box, position] { box.setCursorPosition(position); }; };
    const auto type = [&] { press(box, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y")); };
    keys.run("type_at_end", times, {}, type);
    keys.run("backspace_at_end", times, {}, [&] { press(box, Qt::Key_Backspace); });
    keys.run("type_in_the_middle", times, at(chars / 2), type);
    keys.run("type_at_the_start", times, at(0), type);
    keys.run("delete_at_the_start", times, at(0), [&] { press(box, Qt::Key_Delete); });
    keys.run("ctrl_backspace_in_the_middle", times, at(chars / 2), [&] { press(box, Qt::Key_Backspace, Qt::ControlModifier); });
    keys.run("ctrl_right_in_the_middle", times, at(chars / 2), [&] { press(box, Qt::Key_Right, Qt::ControlModifier); });
    keys.run("down", times, at(chars / 2), [&] { press(box, Qt::Key_Down); });
    keys.run("page_down", times, {}, [&] { press(box, Qt::Key_PageDown); });
    keys.run("up", times, {}, [&] { press(box, Qt::Key_Up); });
    idle(box);
    keys.run("ctrl_end", times, at(0), [&] { press(box, Qt::Key_End, Qt::ControlModifier); });
    keys.run("ctrl_home", times, {}, [&] { press(box, Qt::Key_Home, Qt::ControlModifier); });
    keys.run("shift_ctrl_end", times, at(0), [&] { press(box, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier); });
    keys.run("type_over_everything", 3, [&] { box.selectAll(); }, type);
    return 0;
}
