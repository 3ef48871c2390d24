/*
 * Sends a print request to the installed service, or to the system's print dialog while none is
 * installed. The answer is guarded with the parent before either service sees it. The system
 * dialog opens without blocking, so choosePrinter() returns before the user has decided and the
 * result arrives through the finished signal.
 */
#include "PrintService.h"

#include <QPrintDialog>
#include <QPrinter>

#include "Design/WindowDialogs.h"

namespace {

class SystemPrintService : public PrintService {
public:
    void showPrintDialog(const std::shared_ptr<QPrinter>& printer, QWidget* parent, Answer answer) override
    {
        auto* dialog = new QPrintDialog(printer.get(), parent);
        // The dialog works on the printer until it is destroyed: it keeps the printer until then.
        QObject::connect(dialog, &QObject::destroyed, [printer] { });
        dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answer](int result) {
            // Deletion is deferred because the dialog is still emitting finished here; its
            // destruction then lets go of the printer.
            dialog->deleteLater();
            answer(result == QDialog::Accepted);
        });
        dialog->open();
    }
};

PrintService* installedPrintService = nullptr;

}

PrintService& PrintService::instance()
{
    static SystemPrintService system;
    return installedPrintService ? *installedPrintService : system;
}

void PrintService::setInstance(PrintService* service)
{
    installedPrintService = service;
}

void PrintService::choosePrinter(const std::shared_ptr<QPrinter>& printer, QWidget* parent, Answer answer)
{
    instance().showPrintDialog(printer, parent, guardedAnswer(parent, std::move(answer)));
}
