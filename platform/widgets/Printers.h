#pragma once
// The system's print dialog, behind a seam: tests answer it with a printer that writes a PDF file.
#include <memory>

class QPrinter;

namespace platform {

class Printers {
public:
    virtual ~Printers() = default;
    // Shows the print dialog with the default page set-up and no parent window; the printer the
    // user chose, or nullptr when the dialog was cancelled.
    virtual std::unique_ptr<QPrinter> OpenPrinterDialog() = 0;
};

Printers& printers();
// Passing nullptr restores the real one.
void setPrinters(std::unique_ptr<Printers> printers);

} // namespace platform
