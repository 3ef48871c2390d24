#pragma once

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

// The one way the application asks the user where and how to print: printing goes through the
// installed instance, so that tests can answer without the system's print dialog.
class PrintService {
public:
    using Answer = std::function<void(bool print)>;

    virtual ~PrintService() = default;

    // Lets the user set up `printer` (destination, paper, copies) over `parent`, window-modal
    // and asynchronous; `answer` gets whether the user chose to print, unless `parent` has gone.
    static void choosePrinter(const std::shared_ptr<QPrinter>& printer, QWidget* parent, Answer answer);

    // What an installed instance shows; `answer` is guarded.
    virtual void showPrintDialog(const std::shared_ptr<QPrinter>& printer, QWidget* parent, Answer answer) = 0;

    // The installed service: the system print dialog unless a test installed another.
    static PrintService& instance();
    // Installs `service` (not owned) until it is replaced; nullptr puts the system dialog back.
    static void setInstance(PrintService* service);
};
