/*
 * Shows the print dialog for the caller's printer, unless setInstance() has put another service in
 * its place.
 */
#include "PrintService.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {

class SystemPrintService : public PrintService {
public:
    bool choosePrinter(QPrinter& printer, QWidget* parent) override
    {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowModality(Qt::WindowModal);
        return dialog.exec() == QDialog::Accepted;
    }
};

// Must be reset before the installed service is destroyed, or instance() would return a dangling
// reference.
PrintService* installed = nullptr;

}

PrintService& PrintService::instance()
{
    static SystemPrintService system;
    return installed ? *installed : system;
}

void PrintService::setInstance(PrintService* service)
{
    installed = service;
}
