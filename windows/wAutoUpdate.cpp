/*
 * Runs the download progress window with a bar, a title line, a megabyte line and Cancel. It holds
 * a shared pointer to the update object, so the download lives at least as long as the window, and
 * it turns progress and error reports into text and bar positions. Cancel, closeEvent and the
 * destructor each call Close, so one download can see Close more than once.
 */
#include "windows/wAutoUpdate.h"

#include "app/ViewFonts.h"
#include "app/mCodeBaseGlv.h"
#include "windows/cAutoUpdate.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <climits>
#include <cmath>

namespace {

QLabel* makeLabel(QWidget* parent, const QRect& r, const QFont& font) {
    auto* l = new QLabel(parent);
    l->setGeometry(r);
    l->setFont(font);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Names come from the update host: shown as written, never as markup.
    l->setTextFormat(Qt::PlainText);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    return l;
}

} // namespace

wAutoUpdate::wAutoUpdate()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint) {
    // Qt deletes the window once it is closed, which runs the destructor and releases this
    // window's hold on the update object.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Downloading ..."));
    setFixedSize(400, 160);
    _CreateControls0();
    Event_Open();
    // Shown as it is made: the single-instance accessor makes it only when a download starts.
    show();
}

wAutoUpdate::~wAutoUpdate() {
    if (updater_) updater_->Close();
}

void wAutoUpdate::_CreateControls0() {
    const QFont system = ViewFonts::font(QStringLiteral("System"));
    pbDownload = new QProgressBar(this);
    pbDownload->setGeometry(20, 70, 360, 20);
    pbDownload->setRange(0, 100);
    pbDownload->setValue(0);
    pbDownload->setTextVisible(false);

    QFont bold = system;
    bold.setBold(true);
    stTitle = makeLabel(this, {20, 38, 360, 20}, bold);
    stProgress = makeLabel(this, {20, 92, 360, 20}, ViewFonts::font(QStringLiteral("System"), 10));

    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setGeometry(300, 124, 80, 20);
    btnCancel->setFont(system);
    btnCancel->setAutoDefault(false);
    btnCancel->setDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &wAutoUpdate::btnCancel_Action);

    setTabOrder(pbDownload, btnCancel);
}

void wAutoUpdate::Event_Open() {
    // On the platform letter "L" the Cancel button is made 30 pixels high instead of 20.
    if (mCodeBaseGlv::GETpPlatform() == QLatin1String("L")) btnCancel->resize(btnCancel->width(), 30);
}

void wAutoUpdate::Associate(std::shared_ptr<cAutoUpdate> updater) { updater_ = std::move(updater); }

void wAutoUpdate::btnCancel_Action() {
    if (updater_) updater_->Close();
    close();
}

void wAutoUpdate::closeEvent(QCloseEvent* event) {
    if (updater_) updater_->Close();
    // Gone for the accessor now, though Qt deletes it a little later.
    forget();
    event->accept();
}

void wAutoUpdate::sShowName(const QString& name) {
    stTitle->setText(stTitle->fontMetrics().elidedText(name, Qt::ElideRight, stTitle->width()));
}

void wAutoUpdate::sShowProgress(qint64 received, qint64 total) {
    if (total <= 0) {
        // A range of 0 to 0 turns the bar into a busy indicator, and only the received count is
        // shown; for example, 1572864 bytes reads "1.5MB".
        pbDownload->setRange(0, 0);
        stProgress->setText(fMegabytes(received) + "MB");
        return;
    }
    stProgress->setText(fMegabytes(received) + "MB of " + fMegabytes(total) + " MB");
    // The bar counts in int: halve both until the total fits.
    while (total > INT_MAX) {
        total >>= 1;
        received >>= 1;
    }
    // Example: a total of 6000000000 bytes is halved twice to 1500000000, and the received count
    // is halved with it, so the bar fills to the same fraction. std::min keeps a received count
    // above the total from overrunning the bar.
    pbDownload->setRange(0, static_cast<int>(total));
    pbDownload->setValue(static_cast<int>(std::min(received, total)));
}

void wAutoUpdate::sShowError(int code) {
    stTitle->setText("Error: " + QString::number(code));
    // A busy bar would go on moving for a transfer that has stopped.
    if (pbDownload->maximum() == 0) pbDownload->setRange(0, 100);
}

QString wAutoUpdate::fMegabytes(qint64 bytes) {
    // Rounds to hundredths, then cuts trailing zeros and a bare point. 10485760 gives "10.00", and
    // the loop stops at the point, so the result is "10" with its own zero kept. 0 bytes ends as
    // "0".
    const double mb = std::round(static_cast<double>(bytes) / 1048576.0 * 100.0) / 100.0;
    QString text = QString::number(mb, 'f', 2);
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text;
}
