#pragma once

#include <QList>
#include <QPrinter>
#include <QStringList>

#include "App/DocumentPrompts.h"
#include "App/FileDialogs.h"
#include "App/PrintService.h"

// File dialogs that answer from queues the test fills (an empty queue answers "cancel") and
// record what they were asked. Installed while the object lives.
class FakeFileDialogs : public FileDialogs {
public:
    FakeFileDialogs() { FileDialogs::setInstance(this); }
    ~FakeFileDialogs() override { FileDialogs::setInstance(nullptr); }

    QString openProject(QWidget*) override { return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst(); }
    QString saveProject(QWidget*, const QString& suggestedName) override
    {
        suggestedNames.append(suggestedName);
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    QStringList openImages(QWidget*, const QString&, int) override { return {}; }
    QString saveExport(QWidget*, const QString& name, const QString& filter) override
    {
        exportNames.append(name);
        exportFilters.append(filter);
        return exportAnswers.isEmpty() ? QString() : exportAnswers.takeFirst();
    }

    QStringList openAnswers;
    QStringList saveAnswers;
    QStringList suggestedNames;
    QStringList exportAnswers;
    QStringList exportNames;
    QStringList exportFilters;
};

// Prompts that answer from queues and record every question and message.
class FakePrompts : public DocumentPrompts {
public:
    FakePrompts() { DocumentPrompts::setInstance(this); }
    ~FakePrompts() override { DocumentPrompts::setInstance(nullptr); }

    CloseAnswer askToSaveChanges(QWidget*, const QString& name) override
    {
        closeQuestions.append(name);
        return closeAnswers.isEmpty() ? CloseAnswer::cancel : closeAnswers.takeFirst();
    }
    bool confirmReplace(QWidget*, const QString& name) override
    {
        replaceQuestions.append(name);
        return replaceAnswer;
    }
    void showError(QWidget*, const QString& message) override { errors.append(message); }

    QList<CloseAnswer> closeAnswers;
    bool replaceAnswer = false;
    QStringList closeQuestions;
    QStringList replaceQuestions;
    QStringList errors;
};

// Prints to a PDF file at `resolution` instead of asking, or answers "cancel" when `accept` is
// false, and records how often it was asked. Installed while the object lives.
class PdfPrintService : public PrintService {
public:
    explicit PdfPrintService(QString path) : m_path(std::move(path)) { PrintService::setInstance(this); }
    ~PdfPrintService() override { PrintService::setInstance(nullptr); }

    bool choosePrinter(QPrinter& printer, QWidget*) override
    {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_path);
        printer.setResolution(resolution);
        return accept;
    }

    int asked = 0;
    bool accept = true;
    int resolution = 150;

private:
    QString m_path;
};
