#pragma once

class QPrinter;
class QWidget;

// The one way the application asks the user where and how to print: printing goes through the
// installed instance, so that tests can answer without the system's print dialog.
class PrintService {
public:
    virtual ~PrintService() = default;

    // Lets the user set up `printer` (destination, paper, copies) over `parent`, window-modal.
    // True when the user chose to print.
    virtual bool choosePrinter(QPrinter& printer, QWidget* parent) = 0;

    // The installed service: the system print dialog unless a test installed another.
    static PrintService& instance();
    // Installs `service` (not owned) until it is replaced; nullptr puts the system dialog back.
    static void setInstance(PrintService* service);
};
