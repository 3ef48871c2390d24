#pragma once

#include <QList>
#include <QPrinter>
#include <QStringList>

#include "App/DocumentPrompts.h"
#include "Design/FileDialogs.h"
#include "Document/PrintService.h"

// File dialogs that answer at once from queues the test fills (an empty queue answers
// "cancel") and record what they were asked. Installed while the object lives. A test that
// needs other answers overrides the *ToAnswer functions.
class FakeFileDialogs : public FileDialogs {
public:
    FakeFileDialogs() { FileDialogs::setInstance(this); }
    ~FakeFileDialogs() override { FileDialogs::setInstance(nullptr); }

    void showOpenProject(QWidget* parent, const FileDialogStart& start, PathAnswer answer) override
    {
        starts.append(start);
        answer(projectToAnswer(parent));
    }
    void showSaveProject(QWidget* parent, const FileDialogStart& start, PathAnswer answer) override
    {
        starts.append(start);
        answer(saveToAnswer(parent, start.name));
    }
    void showOpenImages(QWidget* parent, const FileDialogStart& start, int maxCount, PathsAnswer answer) override
    {
        starts.append(start);
        answer(imagesToAnswer(parent, start.folder, maxCount));
    }
    void showSaveExport(QWidget* parent, const FileDialogStart& start, const QString& filter, PathAnswer answer) override
    {
        starts.append(start);
        answer(exportToAnswer(parent, start.name, filter));
    }

    virtual QString projectToAnswer(QWidget*) { return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst(); }
    virtual QString saveToAnswer(QWidget*, const QString& suggestedName)
    {
        suggestedNames.append(suggestedName);
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    virtual QStringList imagesToAnswer(QWidget*, const QString&, int) { return {}; }
    virtual QString exportToAnswer(QWidget*, const QString& name, const QString& filter)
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
    // Where each dialog asked for would have started, in order.
    QList<FileDialogStart> starts;
};

// Prompts that answer at once from queues and record every question and message.
class FakePrompts : public DocumentPrompts {
public:
    FakePrompts() { DocumentPrompts::setInstance(this); }
    ~FakePrompts() override { DocumentPrompts::setInstance(nullptr); }

    void showSaveChangesQuestion(QWidget*, const QString& name, CloseAnswered answer) override
    {
        closeQuestions.append(name);
        answer(closeAnswers.isEmpty() ? CloseAnswer::cancel : closeAnswers.takeFirst());
    }
    void showReplaceQuestion(QWidget*, const QString& name, ReplaceAnswered answer) override
    {
        replaceQuestions.append(name);
        answer(replaceAnswer);
    }
    void showErrorMessage(QWidget*, const QString& message, Dismissed dismissed) override
    {
        errors.append(message);
        dismissed();
    }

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

    void showPrintDialog(const std::shared_ptr<QPrinter>& printer, QWidget*, Answer answer) override
    {
        ++asked;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_path);
        printer->setResolution(resolution);
        answer(accept);
    }

    int asked = 0;
    bool accept = true;
    int resolution = 150;

private:
    QString m_path;
};
