#include "platform/Printers.h"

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

std::unique_ptr<Printers>& slot() {
    static std::unique_ptr<Printers> p;
    if (!p) p = std::make_unique<DialogPrinters>();
    return p;
}

} // namespace

Printers& printers() { return *slot(); }
void setPrinters(std::unique_ptr<Printers> printers) { slot() = std::move(printers); }

} // namespace platform
