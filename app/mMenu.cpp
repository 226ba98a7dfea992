/*
 * Builds the application's four menus once, in a singleton parented to the application object, and
 * routes every action by its object name. Quit closes all windows and quits. The six edit commands
 * act directly on the focused text widget. Every other command goes to a handler that a window
 * registered with AddMenuHandler, found by walking from the active window up through its owners.
 * Enabling is recomputed when focus or the focused window changes, before a menu shows, and when a
 * handler is added or its window is destroyed.
 */
#include "app/mMenu.h"

#include "platform/textbox/TextArea.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>

// One row of a menu description for build. The role lets Qt move Quit, About and Preferences into
// a platform application menu.
struct mMenu::Entry {
    const char* name;
    const char* caption;  // "-" makes a separator
    QKeySequence shortcut = {};
    QAction::MenuRole role = QAction::NoRole;
};

namespace {

// The platform's own editing commands, on the focused text field.
struct EditCommand {
    const char* name;
    bool changesText;  // off on a read-only field
    // One function per widget kind; runEditCommand calls the one that matches the focused widget's
    // type.
    void (*line)(QLineEdit*);
    void (*text)(QTextEdit*);
    void (*plain)(QPlainTextEdit*);
    void (*area)(platform::TextArea*);
};

// Names match the Edit menu's entry names. A name found here is handled before any window handler
// is looked up, so windows can never take these commands over.
const EditCommand kEditCommands[] = {
    {"EditUndo", true, [](QLineEdit* e) { e->undo(); }, [](QTextEdit* e) { e->undo(); },
     [](QPlainTextEdit* e) { e->undo(); }, [](platform::TextArea* e) { e->undo(); }},
    {"EditCut", true, [](QLineEdit* e) { e->cut(); }, [](QTextEdit* e) { e->cut(); },
     [](QPlainTextEdit* e) { e->cut(); }, [](platform::TextArea* e) { e->cut(); }},
    {"EditCopy", false, [](QLineEdit* e) { e->copy(); }, [](QTextEdit* e) { e->copy(); },
     [](QPlainTextEdit* e) { e->copy(); }, [](platform::TextArea* e) { e->copy(); }},
    {"EditPaste", true, [](QLineEdit* e) { e->paste(); }, [](QTextEdit* e) { e->paste(); },
     [](QPlainTextEdit* e) { e->paste(); }, [](platform::TextArea* e) { e->paste(); }},
    {"EditClear", true, [](QLineEdit* e) { e->del(); }, [](QTextEdit* e) { e->textCursor().removeSelectedText(); },
     [](QPlainTextEdit* e) { e->textCursor().removeSelectedText(); }, [](platform::TextArea* e) { e->del(); }},
    {"EditSelectAll", false, [](QLineEdit* e) { e->selectAll(); }, [](QTextEdit* e) { e->selectAll(); },
     [](QPlainTextEdit* e) { e->selectAll(); }, [](platform::TextArea* e) { e->selectAll(); }},
};

const EditCommand* editCommand(const QString& name) {
    for (const EditCommand& c : kEditCommands)
        if (name == QLatin1String(c.name)) return &c;
    return nullptr;
}

// A null focus gives false here and in isReadOnly, since qobject_cast of null is null.
bool isTextField(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
           qobject_cast<platform::TextArea*>(w);
}

bool isReadOnly(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->isReadOnly();
    if (auto* e = qobject_cast<QTextEdit*>(w)) return e->isReadOnly();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->isReadOnly();
    if (auto* e = qobject_cast<platform::TextArea*>(w)) return e->isReadOnly();
    return false;
}

// Answers false when the focus is none of the four text kinds, or when a text-changing command
// meets a read-only field. Copy and Select All still run on read-only text.
bool runEditCommand(const EditCommand& c) {
    QWidget* w = QApplication::focusWidget();
    // Deleting through the cursor would change even a read-only text.
    if (c.changesText && isReadOnly(w)) return false;
    if (auto* e = qobject_cast<QLineEdit*>(w)) c.line(e);
    else if (auto* e = qobject_cast<QTextEdit*>(w)) c.text(e);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) c.plain(e);
    else if (auto* e = qobject_cast<platform::TextArea*>(w)) c.area(e);
    else return false;
    return true;
}

const QString kQuit = QStringLiteral("FileQuit");

} // namespace

// Created on the first call. It needs a live QCoreApplication, since the constructor makes that
// object its parent, which then deletes it.
mMenu& mMenu::Instance() {
    static mMenu* instance = nullptr;
    if (!instance) instance = new mMenu;  // owned by the application object
    return *instance;
}

// The build order here is menuOrder_, and so the menu-bar order in attachTo. The focus connections
// need a QApplication. Under a plain QCoreApplication, enabling is refreshed only by aboutToShow,
// by handler changes and by the call below.
mMenu::mMenu() : QObject(QCoreApplication::instance()) {
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        connect(app, &QApplication::focusChanged, this, [this] { refreshEnabling(); });
        connect(app, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
            sGiveQuitTo(focused);
            refreshEnabling();
        });
    }
    refreshEnabling();
}

// build gives the menus no parent, so they are deleted here, and their actions go with them as
// children.
mMenu::~mMenu() {
    for (auto& [name, m] : menus_) delete m;
}

// Adds the one shared Quit action to the top-level widget whose window handle just took focus, at
// most once per window. A null focused window adds nothing.
void mMenu::sGiveQuitTo(QWindow* focused) {
    // A shortcut of a window's menu bar reaches only that window's keys, and most windows have no
    // menu bar: so the window that takes the keys also holds Quit (the same action), whatever its
    // kind (a window-modal message box is a sheet). Not a popup: a menu would show it as an entry.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const bool isWindow = window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip;
        if (focused && isWindow && window->windowHandle() == focused && !window->actions().contains(item(kQuit)))
            window->addAction(item(kQuit));
    }
}

// Entry names are the keys for items_, for window handlers and for dispatch, so renaming one here
// cuts it off from any handler registered under the old name.
void mMenu::Untitled0() {
    build("FileMenu", "&File",
          {{"FileOpenTAB", "Open TAB"},
           {"FileOpenCSV", "Open CSV"},
           {"FileOpenText", "Open Text"},
           {"UntitledSeparator2", "-"},
           {"FileSaveXLS", "Save XLS"},
           {"FileSaveTAB", "Save TAB"},
           {"FileSaveCSV", "Save CSV"},
           {"FileSaveCDL", "Save CDL"},
           {"FileSaveText", "Save Text"},
           {"UntitledSeparator1", "-"},
           {"FileCheckForUpdates", "Check For Updates ...", {}, QAction::ApplicationSpecificRole},
           {"FileQuit", "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), QAction::QuitRole}});
}

// These names must match kEditCommands, or the entry would be routed to window handlers instead.
void mMenu::Untitled1() {
    build("EditMenu", "&Edit",
          {{"EditUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
           {"UntitledMenu1", "-"},
           {"EditCut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X)},
           {"EditCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
           {"EditPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
           {"EditClear", "&Delete"},
           {"UntitledMenu0", "-"},
           {"EditSelectAll", "Select &All", QKeySequence(Qt::CTRL | Qt::Key_A)}});
}

void mMenu::Untitled2() {
    build("ActionsMenu", "Actions",
          {{"UtilitiesFullScrteenToggle", "Full Screen Toggle", QKeySequence(Qt::CTRL | Qt::Key_Backslash)},
           {"UntitledSeparator0", "-"},
           {"ActionsViewWindowSettings", "View Window Settings"}});
}

// Names must stay distinct across all menus, separators included. items_ is one map, so a repeated
// name replaces the earlier action there.
void mMenu::Untitled3() {
    build("HelpMenu", "Help",
          {{"HelpAboutVellumax", "About", {}, QAction::AboutRole},
           {"HelpVellumaxHelp", "Help"},
           {"QorPreferences", "Preferences", {}, QAction::PreferencesRole},
           {"HelpSendFeedback", "Send Feedback"},
           {"UntitledSeparator", "-"},
           {"HelpTessalineWebsite", "Tessaline Website"},
           {"HelpTessalineBlog", "Tessaline Blog"},
           {"UntitledSeparator3", "-"},
           {"HelpVisitOurWebsite", "Product Website [Localised]"},
           {"HelpProductWebsiteEnglish", "Product Website [English]"},
           {"UntitledSeparator4", "-"},
           {"HelpTwittertessaline", "Twitter @tessaline"}});
}

// The menu's own action is stored in items_ under menuName, which is why refreshEnabling skips
// names found in menus_.
void mMenu::build(const QString& menuName, const QString& caption, std::initializer_list<Entry> entries) {
    auto* m = new QMenu(caption);
    m->setObjectName(menuName);
    m->menuAction()->setObjectName(menuName);
    connect(m, &QMenu::aboutToShow, this, &mMenu::refreshEnabling);
    menus_[menuName] = m;
    items_[menuName] = m->menuAction();
    menuOrder_ << menuName;
    QStringList& names = order_[menuName];
    for (const Entry& e : entries) {
        const QString name = QLatin1String(e.name);
        auto* a = new QAction(m);
        a->setObjectName(name);
        // Separators get no text, shortcut or connection, and refreshEnabling skips them.
        if (QLatin1String(e.caption) == QLatin1String("-")) {
            a->setSeparator(true);
        } else {
            a->setText(QString::fromUtf8(e.caption));
            a->setShortcut(e.shortcut);
            a->setMenuRole(e.role);
            // The name is captured by value, and the handler is looked up only when the action
            // fires.
            connect(a, &QAction::triggered, this, [this, name] { dispatch(name); });
        }
        m->addAction(a);
        items_[name] = a;
        names << name;
    }
}

QAction* mMenu::item(const QString& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

QMenu* mMenu::menu(const QString& name) const {
    auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

// An empty menu name gives the menu names in build order. Otherwise it gives that menu's entry
// names, separators included, or an empty list for an unknown menu.
QStringList mMenu::entryNames(const QString& menuName) const {
    if (menuName.isEmpty()) return menuOrder_;
    auto it = order_.find(menuName);
    return it == order_.end() ? QStringList() : it->second;
}

void mMenu::attachTo(QMenuBar* bar) const {
    for (const QString& name : menuOrder_) bar->addMenu(menus_.at(name));
}

// The destroyed connection is made only on a window's first registration. Registering a name again
// replaces its handler. An empty canAct means the command can always act.
void mMenu::AddMenuHandler(QWidget* window, const QString& name, Handler handler, Handler canAct) {
    if (!handlers_.count(window))
        connect(window, &QObject::destroyed, this, [this, window] {
            handlers_.erase(window);
            refreshEnabling();
        });
    handlers_[window][name] = {std::move(handler), std::move(canAct)};
    refreshEnabling();
}

// The walk stops at the first window that has any registrations, even if it lacks this name.
// Example: an active dialog that registered only "FileSaveCSV" leaves its parent's "FileOpenTAB"
// disabled.
const mMenu::Registered* mMenu::handlerFor(const QString& name) const {
    // Commands go to the active window; a sheet or dialog passes them on to the window it belongs to.
    for (QWidget* w = QApplication::activeWindow(); w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        auto win = handlers_.find(w);
        if (win == handlers_.end()) continue;
        auto h = win->second.find(name);
        return h == win->second.end() ? nullptr : &h->second;
    }
    return nullptr;
}

// Quit is always on. Edit entries need a text field, and the ones that change text need a writable
// one. The rest follow handlerFor and canAct.
void mMenu::refreshEnabling() {
    QWidget* focus = QApplication::focusWidget();
    const bool textFocus = isTextField(focus);
    const bool readOnly = isReadOnly(focus);
    for (auto& [name, action] : items_) {
        if (action->isSeparator() || menus_.count(name)) continue;
        bool on;
        if (name == kQuit) {
            on = true;
        } else if (const EditCommand* c = editCommand(name)) {
            on = textFocus && !(c->changesText && readOnly);
        } else {
            const Registered* r = handlerFor(name);
            on = r && (!r->canAct || r->canAct());
        }
        action->setEnabled(on);
    }
}

void mMenu::dispatch(const QString& name) {
    if (name == kQuit) {
        // quit() is called after closeAllWindows whatever the windows answered to their close
        // events.
        QApplication::closeAllWindows();
        QCoreApplication::quit();
        return;
    }
    if (const EditCommand* c = editCommand(name)) {
        runEditCommand(*c);
        return;
    }
    const Registered* r = handlerFor(name);
    // canAct is asked again when the action fires, rather than relying on the action's enabled
    // state.
    if (r && (!r->canAct || r->canAct())) {
        Handler run = r->run;  // the handler may change the registrations
        run();
    }
}
