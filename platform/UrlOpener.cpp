/*
 * Opens links through a replaceable opener that defaults to the desktop's own handler.
 */
#include "platform/UrlOpener.h"

#include <QDesktopServices>

namespace platform {

namespace {

class DesktopUrlOpener : public UrlOpener {
public:
    void open(const QUrl& url) override { QDesktopServices::openUrl(url); }
};

// Fills an empty slot with the desktop opener, so setting nullptr restores it on the next use.
std::unique_ptr<UrlOpener>& slot() {
    static std::unique_ptr<UrlOpener> opener;
    if (!opener) opener = std::make_unique<DesktopUrlOpener>();
    return opener;
}

} // namespace

UrlOpener& urlOpener() { return *slot(); }
void setUrlOpener(std::unique_ptr<UrlOpener> opener) { slot() = std::move(opener); }

} // namespace platform
