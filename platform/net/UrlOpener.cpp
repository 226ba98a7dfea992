/*
 * Sends URLs to an opener held in a SeamSlot whose default type, DesktopUrlOpener, passes each URL
 * to QDesktopServices::openUrl; setUrlOpener puts another opener in its place.
 */
#include "platform/net/UrlOpener.h"

#include "platform/SeamSlot.h"

#include <QDesktopServices>

namespace platform {

namespace {

class DesktopUrlOpener : public UrlOpener {
public:
    void open(const QUrl& url) override { QDesktopServices::openUrl(url); }
};

using Slot = SeamSlot<UrlOpener, DesktopUrlOpener>;

} // namespace

UrlOpener& urlOpener() { return Slot::get(); }
void setUrlOpener(std::unique_ptr<UrlOpener> opener) { Slot::set(std::move(opener)); }

} // namespace platform
