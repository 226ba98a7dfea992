// The real message boxes, shown offscreen: wide enough that a one-sentence message takes one or
// two lines, while a longer one still wraps at about 420 px.
#include "platform/widgets/AlertBox.h"
#include "platform/widgets/MessageDialog.h"
#include "platform/Seams.h"
#include "support/ModalBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

struct Seen {
    int lines = 0;      // of the explanation, as laid out in the box
    int textWidth = 0;  // of the explanation's label
    int lineSpacing = 0;
    int textHeight = 0;
    int widestLine = 0;  // of the explanation's text
};

// Laid out as the label lays out its text: wrapped only where words allow.
struct LaidOut {
    int lines = 0;
    int widest = 0;  // the widest line
};
LaidOut laidOut(const QLabel& label) {
    QTextDocument doc;
    doc.setDefaultFont(label.font());
    doc.setDocumentMargin(0);
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    doc.setDefaultTextOption(option);
    doc.setHtml(label.text());
    doc.setTextWidth(label.contentsRect().width());
    LaidOut seen;
    seen.widest = static_cast<int>(doc.idealWidth());
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) seen.lines += b.layout()->lineCount();
    return seen;
}

// Runs `show`, which opens a modal box; looks at the box once it is up, then presses its first button.
Seen whileShown(const std::function<void()>& show) {
    Seen seen;
    whileModalBoxShown(show, [&](QMessageBox& box) {
        if (const auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
            const LaidOut shown = laidOut(*text);
            seen.lines = shown.lines;
            seen.widestLine = shown.widest;
            seen.textWidth = text->width();
            seen.lineSpacing = text->fontMetrics().lineSpacing();
            seen.textHeight = text->height();
        }
        box.buttons().constFirst()->click();
    });
    return seen;
}

const QString kSentence = QStringLiteral("Please Click a Column Heading to Choose a Column ...");
const QString kLonger = QStringLiteral(
    "The File Could Not Be Opened ... The folder holding it may have been moved, renamed or taken away while the "
    "program was running, or you may no longer have the right to read it. Choose the file again, or another one, "
    "and try once more; nothing in the grid has changed.");

const QString kUnbroken = "/srv/data/" + QString(300, QLatin1Char('x')) + QStringLiteral("\U0001F600.csv");

// What the test program answers the three-button dialog with, put back afterwards.
class CancelAnswer : public platform::MessageDialogs {
public:
    platform::MessageButton show(const platform::MessageDialogText&, QWidget*) override {
        return platform::MessageButton::Cancel;
    }
};

class AlertBox : public ::testing::Test {
protected:
    // The real dialogs, not the printing stand-ins the test program starts with.
    void SetUp() override {
        platform::setDefaultMessages({});
        platform::setDefaultMessageDialogs({});
    }
    void TearDown() override {
        platform::setDefaultMessages([] { return std::make_unique<platform::PrintingMessages>(); });
        platform::setDefaultMessageDialogs([] { return std::make_unique<CancelAnswer>(); });
    }
};

} // namespace

TEST_F(AlertBox, OneSentenceTakesAtMostTwoLinesALongerTextWraps) {
    struct Case {
        const char* name;
        std::function<void()> show;
        int minLines, maxLines;
    } cases[] = {
        {"information", [] { platform::messages().information(kSentence); }, 1, 2},
        {"warning", [] { platform::messages().warning(kSentence); }, 1, 2},
        {"three-button dialog",
         [] {
             platform::MessageDialogText text;
             text.icon = platform::MessageDialogText::Stop;
             text.message = QStringLiteral("Version Available:  1.2");
             text.explanation = kSentence;
             platform::messageDialogs().show(text, nullptr);
         },
         1, 2},
        {"longer warning", [] { platform::messages().warning(kLonger); }, 3, 100},
        // A path or a server's name with no blank breaks where the box ends rather than running off it.
        {"unbroken run", [] { platform::messages().warning(kUnbroken); }, 3, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Seen seen = whileShown(c.show);
        EXPECT_GE(seen.lines, c.minLines);
        EXPECT_LE(seen.lines, c.maxLines);
        EXPECT_LE(seen.textHeight, seen.lineSpacing * c.maxLines + seen.lineSpacing / 2);
        // About 420 px of text, whatever the heading's width.
        EXPECT_GE(seen.textWidth, platform::kAlertTextWidth);
        EXPECT_LE(seen.textWidth, platform::kAlertTextWidth + 80);
        // Nothing runs past the label's edge.
        EXPECT_LE(seen.widestLine, seen.textWidth);
    }
}
