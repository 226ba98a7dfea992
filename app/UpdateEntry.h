#pragma once
// The update entry: runs the update check with the product key. The check itself (windows/)
// registers at start, so that this folder needs nothing of the windows.
#include <QString>

#include <functional>

class QWidget;

namespace mCodebaseStd {

// The key that names this platform's update page and suggested file: "Vellumax_linux".
QString fUpdateKey();

// The update host's base address: the build setting unless SETpUpdateHost gave another (tests
// point it at their own server); an empty text restores the build setting.
QString GETpUpdateHost();
void SETpUpdateHost(const QString& host);

// Starts the check and returns; it goes on asynchronously. Does nothing while no check is
// registered.
void sCheckForUpdates(bool showMessages, QWidget* parent);

using UpdateCheck = std::function<void(QWidget* parent, const QString& key, bool showMessages)>;
void setUpdateCheck(UpdateCheck check);
bool hasUpdateCheck();

} // namespace mCodebaseStd
