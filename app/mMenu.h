#pragma once
// The application's one menu bar: File, Edit, Actions and Help, every menu, item and separator a
// named QAction. Each window that shows the bar gets its own QMenuBar holding the same menus.
// A command runs the handler that the active window (or the nearest window above it) registered
// under the item's name; an item is enabled exactly when such a handler can act. The Edit items
// act on the focused text field and Quit closes every window, as the platform's own commands do.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

class mMenu : public QObject {
    Q_OBJECT
public:
    // The single instance, built on the first call.
    static mMenu& Instance();

    // Every entry by name: the four menus' own actions, the items and the separators; nullptr when unknown.
    QAction* item(const QString& name) const;
    QMenu* menu(const QString& name) const;
    // Names of the entries of one menu, top to bottom; the four menus in bar order for "".
    QStringList entryNames(const QString& menuName) const;

    // Puts the four menus on a window's menu bar.
    void attachTo(QMenuBar* bar) const;

    // A handler of `window` for the item `name`; `canAct` (when given) says whether it can act now.
    using Handler = std::function<bool()>;
    void AddMenuHandler(QWidget* window, const QString& name, Handler handler, Handler canAct = {});

    // Recomputes every item's enabled state for the window that would receive a command.
    void refreshEnabling();

    ~mMenu() override;

private:
    mMenu();
    // Quit's shortcut works in every window: the window that takes the focus gets the action.
    void sGiveQuitTo(class QWindow* focused);
    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();

    struct Entry;
    void build(const QString& menuName, const QString& caption, std::initializer_list<Entry> entries);
    void dispatch(const QString& name);
    struct Registered {
        Handler run;
        Handler canAct;
    };
    // The handler that a command of that name reaches now, or nullptr.
    const Registered* handlerFor(const QString& name) const;
    std::map<QString, QAction*> items_;
    std::map<QString, QMenu*> menus_;
    std::map<QString, QStringList> order_;
    QStringList menuOrder_;
    std::map<QWidget*, std::map<QString, Registered>> handlers_;
};
