#include "platform/widgets/Printers.h"

#include "platform/SeamSlot.h"

#include <QPrintDialog>
#include <QPrinter>

namespace platform {

namespace {

// Qt's own dialog lists the printers there are; with none it still offers printing to a PDF file,
// so the user sees that no printer is set up and nothing fails.
class DialogPrinters : public Printers {
public:
    std::unique_ptr<QPrinter> OpenPrinterDialog() override {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        QPrintDialog dialog(printer.get(), nullptr);
        if (dialog.exec() != QDialog::Accepted) return nullptr;
        return printer;
    }
};

using Slot = SeamSlot<Printers, DialogPrinters>;

} // namespace

Printers& printers() { return Slot::get(); }
void setPrinters(std::unique_ptr<Printers> printers) { Slot::set(std::move(printers)); }

} // namespace platform
