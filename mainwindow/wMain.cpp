#include "mainwindow/wMain.h"

#include "mainwindow/ProgressWheel.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
wMain* g_main = nullptr;
}

wMain& wMain::Instance() {
    if (!g_main) new wMain;
    return *g_main;
}

wMain* wMain::Existing() { return g_main; }

wMain::wMain(QWidget* parent) : QMainWindow(parent) {
    g_main = this;
    setAttribute(Qt::WA_DeleteOnClose);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    lstGrid = new platform::ListBox(central);
    lblInfo = new QLabel(QStringLiteral("Vellumax by Tessaline"), central);
    lblCount = new QLabel(central);
    sttInfo = new QLabel(central);
    proB1 = new QProgressBar(central);
    proB1->setMaximum(100);
    proB1->setValue(0);
    proB1->hide();
    pw1 = new ProgressWheel(central);
    pw1->hide();
    rb1[0] = new QRadioButton(QStringLiteral("Apply to All Columns"), central);
    rb1[1] = new QRadioButton(QStringLiteral("Apply to Selected Column Only"), central);
    rb1[1]->setChecked(true);
    chkSRO = new QCheckBox(QStringLiteral("SRO"), central);
    chkGridEdit = new QCheckBox(QStringLiteral("Direct Grid Edit"), central);
    for (QWidget* w : std::initializer_list<QWidget*>{lstGrid, lblInfo, lblCount, sttInfo, proB1, pw1, rb1[0],
                                                      rb1[1], chkSRO, chkGridEdit})
        layout->addWidget(w);
    setCentralWidget(central);
    connect(rb1[0], &QRadioButton::toggled, this, [this](bool on) { pAllColumns = on; });
    connect(lstGrid, &platform::ListBox::headerPressed, this, [this](int c) { pCurrentColumn = c; });
}

wMain::~wMain() {
    if (g_main == this) g_main = nullptr;
}

bool wMain::tryBeginJob() {
    if (busy_) return false;
    busy_ = true;
    return true;
}

void wMain::endJob() { busy_ = false; }
