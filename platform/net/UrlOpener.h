#pragma once
// Hands web addresses and mail links to the system's default handler; tests put a recorder in.
#include <QUrl>

#include <memory>

namespace platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const QUrl& url) = 0;
};

UrlOpener& urlOpener();
// Passing nullptr restores the real one.
void setUrlOpener(std::unique_ptr<UrlOpener> opener);

} // namespace platform
