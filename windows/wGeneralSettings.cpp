/*
 * Builds the Preferences dialog and moves the six general settings between it and
 * mGeneralSettings. Event_Open reads them into three check boxes and three one-character fields.
 * Save writes them back as "TRUE"/"FALSE" flags and the fields' texts, refuses a double quote in
 * either delimiter field, and closes only when the writer reports success. Delete Preferences
 * removes the general and screen settings files from the data folder, closes the window, sets the
 * preferences-deleted flag on the application object and then shows its message.
 */
#include "windows/wGeneralSettings.h"

#include "app/Vellumax.h"
#include "app/ViewFonts.h"
#include "app/mCodeBaseGlv.h"
#include "app/mCodebaseStd.h"
#include "app/mGeneralSettings.h"
#include "platform/files/OwnFiles.h"
#include "platform/Seams.h"
#include "windows/RemovalAdvice.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kWidth = 522;
constexpr int kHeight = 417;
const QString kDoubleQuote = QStringLiteral("\"");

QPushButton* addButton(QWidget* parent, const char* name, const QRect& r, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(r);
    b->setFont(ViewFonts::font(QStringLiteral("System")));
    // Outside the focus order, and neither Return nor Escape presses one.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// Controls inside the group are placed by window coordinates.
QRect inGroup(const QGroupBox* group, const QRect& r) { return r.translated(-group->geometry().topLeft()); }

QCheckBox* addCheck(QGroupBox* group, const char* name, const QRect& r, const QString& caption) {
    auto* c = new QCheckBox(caption, group);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(inGroup(group, r));
    c->setFont(ViewFonts::font(QStringLiteral("System")));
    return c;
}

QLabel* addLabel(QGroupBox* group, const char* name, const QRect& r, const QString& caption) {
    auto* l = new QLabel(caption, group);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(inGroup(group, r));
    l->setFont(ViewFonts::font(QStringLiteral("System")));
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

// One typed character at most; a longer stored value is shown whole and may only be shortened.
QLineEdit* addCharField(QGroupBox* group, const char* name, const QRect& r) {
    auto* e = new QLineEdit(group);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(inGroup(group, r));
    e->setFont(ViewFonts::smallSystem());
    e->setAlignment(Qt::AlignCenter);
    e->setMaxLength(1);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    e->setPalette(p);
    // After each edit the limit shrinks to the text's length, but never below 1 and never above
    // the current limit. A stored "ab" allows two characters; once the user deletes one, the limit
    // drops to 1 and the field cannot grow back.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
        e->setMaxLength(std::max<int>(1, std::min<int>(e->maxLength(), static_cast<int>(text.size()))));
    });
    return e;
}

void fill(QLineEdit* field, const QString& value) {
    // The limit is raised to the stored value's length before setText, because setText would
    // otherwise cut a longer value down to one character; an empty value still leaves room for
    // one.
    field->setMaxLength(std::max<int>(1, static_cast<int>(value.size())));
    field->setText(value);
}

// TRUE in any letter case counts as checked; any other text leaves the box clear.
bool isTrue(const QString& setting) { return setting.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0; }
QString flag(const QCheckBox* box) { return box->isChecked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

} // namespace

wGeneralSettings::wGeneralSettings()
    : PlacedWindow(QStringLiteral("Preferences"), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Preferences"));
    setFixedSize(kWidth, kHeight);
    _CreateControls0();
    Event_Open();
}

void wGeneralSettings::_CreateControls0() {
    btnSave = addButton(this, "btnSave", {410, 377, 80, 20}, QStringLiteral("Save"));
    btnCancel = addButton(this, "btnCancel", {318, 377, 80, 20}, QStringLiteral("Cancel"));
    GroupBox2 = new QGroupBox(QStringLiteral("Configuration"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(20, 120, 482, 245);
    GroupBox2->setFont(ViewFonts::smallSystem());
    // Geometry is given in window coordinates and converted to group coordinates inside addCheck,
    // addLabel and addCharField.
    chkUseSpeech = addCheck(GroupBox2, "chkUseSpeech", {108, 168, 211, 20}, QStringLiteral("Use Speech"));
    chkUpdateStartup =
        addCheck(GroupBox2, "chkUpdateStartup", {108, 232, 211, 20}, QStringLiteral("Check for Updates at Startup"));
    chk2ColourGrid = addCheck(GroupBox2, "chk2ColourGrid", {108, 200, 211, 20}, QStringLiteral("Two Colour Grid"));
    sttDelim = addLabel(GroupBox2, "sttDelim", {108, 264, 128, 20}, QStringLiteral("Custom Delimiter"));
    edtCustomDelim = addCharField(GroupBox2, "edtCustomDelim", {246, 264, 37, 21});
    sttPadChar = addLabel(GroupBox2, "sttPadChar", {108, 297, 128, 20}, QStringLiteral("Padding Character"));
    edtPadChar = addCharField(GroupBox2, "edtPadChar", {246, 296, 37, 21});
    edtCSVChar = addCharField(GroupBox2, "edtCSVChar", {246, 329, 37, 21});
    sttDelimCSV = addLabel(GroupBox2, "sttDelimCSV", {108, 329, 128, 20}, QStringLiteral("CSV Delimiter"));
    btnDelPrefs = addButton(this, "btnDelPrefs", {20, 377, 160, 20}, QStringLiteral("Delete Preferences"));

    // The buttons take no focus, so the tab chain covers only the three boxes and the three
    // fields.
    setTabOrder(chkUseSpeech, chkUpdateStartup);
    setTabOrder(chkUpdateStartup, chk2ColourGrid);
    setTabOrder(chk2ColourGrid, edtCustomDelim);
    setTabOrder(edtCustomDelim, edtPadChar);
    setTabOrder(edtPadChar, edtCSVChar);

    connect(btnSave, &QPushButton::clicked, this, &wGeneralSettings::btnSave_Action);
    connect(btnCancel, &QPushButton::clicked, this, &wGeneralSettings::btnCancel_Action);
    connect(btnDelPrefs, &QPushButton::clicked, this, &wGeneralSettings::btnDelPrefs_Action);
}

void wGeneralSettings::Event_Open() {
    sGetWindowPosition();
    fill(edtCustomDelim, mGeneralSettings::GETpCustomDelim());
    fill(edtPadChar, mGeneralSettings::GETpPadChar());
    fill(edtCSVChar, mGeneralSettings::GETpCSVChar());
    chkUpdateStartup->setChecked(isTrue(mGeneralSettings::GETpUpdateAtStartup()));
    chkUseSpeech->setChecked(isTrue(mGeneralSettings::GETpUseSpeech()));
    chk2ColourGrid->setChecked(isTrue(mGeneralSettings::GETp2ColourGrid()));
}

void wGeneralSettings::btnSave_Action() {
    // A quote delimiter could not be told from the quotes around fields that hold one.
    if (edtCustomDelim->text() == kDoubleQuote || edtCSVChar->text() == kDoubleQuote) {
        mCodebaseStd::sDisplayInformationMessage(QStringLiteral("A Double Quote Cannot be Used as a Delimiter ..."));
        return;
    }
    // Fields are saved exactly as typed, with no check on empty text; only the double quote is
    // rejected above.
    const bool saved = mGeneralSettings::sSavePrefs(flag(chkUpdateStartup), flag(chkUseSpeech), flag(chk2ColourGrid),
                                                    edtCustomDelim->text(), edtPadChar->text(), edtCSVChar->text());
    // The writer has warned; the window stays for another try.
    if (saved) close();
}

void wGeneralSettings::btnCancel_Action() { close(); }

// The deletion sentence is followed by two spaces and then the removal advice text.
QString wGeneralSettings::fDeletedMessage() {
    return "The Preferences File has been Deleted.  " + RemovalAdvice::fText();
}

void wGeneralSettings::btnDelPrefs_Action() {
    // Each file name is fetched at the moment of deletion, and an empty name is skipped rather
    // than joined to the folder path.
    const QDir folder(platform::dataFolder());
    for (const QString& name :
         {mCodeBaseGlv::GETpGeneralSettingsFileName(), mCodeBaseGlv::GETpScreenSettingsFileName()}) {
        if (!name.isEmpty()) platform::removeOwnFile(folder.filePath(name));
    }
    // The message text is taken first; the window is then closed and the deletion flag raised, so
    // the window is already gone by the time the message is shown.
    const QString message = fDeletedMessage();
    close();
    AppOrThrow().SETpPrefsDelete(true);
    mCodebaseStd::sDisplayInformationMessage(message);
}
