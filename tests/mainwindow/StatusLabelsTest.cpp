// One-line labels under the grid: a text wider than its label keeps its start readable.
#include "MainWindowFixture.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>

namespace {

class StatusLabels : public MainWindowFixture {};

QImage picture(QWidget& widget) { return widget.grab().toImage(); }

// A plain label drawing `text` exactly where and how `like` draws.
QImage plainPicture(const QLabel& like, const QString& text) {
    QLabel plain;
    plain.setFont(like.font());
    plain.setPalette(like.palette());
    plain.setAlignment(like.alignment());
    plain.setAutoFillBackground(like.autoFillBackground());
    plain.resize(like.size());
    plain.setText(text);
    return picture(plain);
}

} // namespace

TEST_F(StatusLabels, TextTooWideIsCutAtItsEndWithAnEllipsisAndKeptWhole) {
    wMain& m = open();
    struct Named {
        const char* name;
        QLabel* label;
    } const labels[] = {{"status line", m.lblInfo}, {"row count", m.lblCount}, {"encoding", m.sttEncoding}};
    for (const auto& [name, label] : labels) {
        SCOPED_TRACE(name);
        const QFontMetrics metrics(label->font());
        const int width = label->contentsRect().width();
        QString tooWide = QStringLiteral("Action Complete: 400000 Rows Processed ...  Duplicates Found: 399997");
        while (metrics.horizontalAdvance(tooWide) <= width * 3 / 2) tooWide += QStringLiteral(" 399997");
        tooWide += QStringLiteral("  [0.11s]");

        struct Case {
            QString text;
            bool fits;
        } const cases[] = {{QStringLiteral("Rows: 7"), true}, {tooWide, false}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.fits ? "fits" : "too wide");
            label->setText(c.text);
            const QString shown = metrics.elidedText(c.text, Qt::ElideRight, width);
            EXPECT_EQ(shown == c.text, c.fits);
            EXPECT_EQ(picture(*label), plainPicture(*label, shown));
            EXPECT_EQ(label->text(), c.text);
        }
    }
}
