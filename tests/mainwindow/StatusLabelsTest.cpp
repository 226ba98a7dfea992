// One-line labels under the grid: a text wider than its label keeps its start readable.
#include "MainWindowFixture.h"

#include "controls/sourcelist/SourceList.h"
#include "mainwindow/ActionList.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>

namespace {

class StatusLabels : public MainWindowFixture {};

// Renders a widget to an image so that two labels can be compared pixel for pixel.
QImage picture(QWidget& widget) { return widget.grab().toImage(); }

// A plain label drawing `text` exactly where and how `like` draws.
QImage plainPicture(const QLabel& like, const QString& text) {
    // Only font, palette, alignment, background fill and size are copied, so any pixel difference
    // from the real label comes from the text it draws.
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
            // The expected display is Qt's right-elided text at the contents width. For "Rows: 7"
            // this equals the text itself.
            const QString shown = metrics.elidedText(c.text, Qt::ElideRight, width);
            EXPECT_EQ(shown == c.text, c.fits);
            // The label must draw exactly what a plain label draws for the elided string.
            EXPECT_EQ(picture(*label), plainPicture(*label, shown));
            // The stored text stays whole even though only the elided start is drawn.
            EXPECT_EQ(label->text(), c.text);
        }
    }
}

TEST_F(StatusLabels, EveryTextTheProgramWritesFitsAtTheDesignSize) {
    wMain& m = open();
    // The width checks below hold only at this central-widget size.
    ASSERT_EQ(m.centralWidget()->size(), QSize(1000, 440));
    const struct {
        QLabel* label;
        QStringList texts;  // the widest the program writes there
    } labels[] = {
        {m.lblInfo,
         {"Action Complete: 1000000 Rows Processed ...  Duplicates Found: 100215  [0.53s]",
          "Action Complete: 1000000 Rows Processed ...  Duplicates Found: 1000000  [999.99s]",
          "Action Complete: 60000000 Found ... 1000000 Lines Selected ...   [999.99s]",
          "Action Complete ... 1000000000 Occurrences of: abc Found ...  [999.99s]",
          "Action Complete: 1000000 Rows Deleted ...  [999.99s]", "Please Wait ... Importing Data ... 1000000",
          "Please Wait ... Saving Data ... 1000000", "CUSTOM Save Complete ...  [999.99s]",
          "Finished Import ...  [999.99s]"}},
        {m.lblCount, {"Rows: 1000000"}},
        {m.sttEncoding, {"Encoding: System Default", "MacCentralEurRoman"}},
    };
    for (const auto& l : labels) {
        const QFontMetrics metrics(l.label->font());
        for (const QString& text : l.texts)
            EXPECT_LE(metrics.horizontalAdvance(text), l.label->contentsRect().width())
                << text.toStdString() << " in " << l.label->contentsRect().width();
    }
    // The scope texts under the list: two lines in their box.
    for (const ActionList::Folder& f : ActionList::folders())
        for (const ActionList::TaskItem& item : f.items) {
            const QString scope = ActionList::scopeText(item);
            // The scope text is measured word-wrapped within sttInfo's contents rectangle, so both
            // its wrapped height and its width must fit the box.
            const QRect need = QFontMetrics(m.sttInfo->font())
                                   .boundingRect(m.sttInfo->contentsRect(), Qt::TextWordWrap | Qt::AlignLeft, scope);
            EXPECT_LE(need.height(), m.sttInfo->contentsRect().height()) << item.text;
            EXPECT_LE(need.width(), m.sttInfo->contentsRect().width()) << item.text;
        }
}

TEST_F(StatusLabels, ActionListTextsFitBesideItsScrollBarAlsoWhenSelected) {
    wMain& m = open();
    SourceList& list = *m.qList;
    auto* actions = dynamic_cast<SourceListTitle*>(list.Item(0));
    ASSERT_NE(actions, nullptr);
    int checked = 0;
    // Walks the action list from the title row at item 0, through its folder rows, to each item.
    // The casts assert the expected row kinds.
    for (auto& folderRow : actions->Rows()) {
        auto* folder = dynamic_cast<SourceListFolder*>(folderRow.get());
        ASSERT_NE(folder, nullptr);
        for (auto& itemRow : folder->Rows()) {
            auto* item = dynamic_cast<SourceListItem*>(itemRow.get());
            for (bool selected : {false, true}) {
                QFont font = list.rowFont();
                font.setBold(selected);
                // fitText must return the text unchanged both in the plain font and in bold (as
                // used when the row is selected), meaning no item is cut.
                EXPECT_EQ(list.fitText(font, item->text(), item->indentLevel()), item->text())
                    << item->text().toStdString() << (selected ? " (selected)" : "");
                ++checked;
            }
        }
    }
    // Two checks per item, so the list is expected to hold 35 items.
    EXPECT_EQ(checked, 70);
}
