/*
 * Asks the document questions and shows errors without blocking: each call returns once its box is
 * open, and the answer arrives through a callback. The static calls wrap that callback with
 * guardedAnswer and hand it to the installed prompts, or to the message boxes here when none are
 * installed. Each box is created per question and deletes itself after it finishes.
 */
#include "DocumentPrompts.h"

#include <QMessageBox>
#include <QPushButton>

#include "Design/WindowDialogs.h"
#include "Design/AlertWidth.h"

namespace {

QMessageBox* makeBox(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Ovlin"), text, buttons, parent);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    widenForTitle(box);
    return box;
}

// Shows `box` without a nested event loop; `answered` gets it when it finishes, and the box goes
// away afterwards.
void openThenAnswer(QMessageBox* box, std::function<void(QMessageBox*)> answered)
{
    // The box is also the connection's context, so a box destroyed along with its parent never
    // calls `answered`.
    QObject::connect(box, &QMessageBox::finished, box, [box, answered = std::move(answered)] {
        // Deletion is only queued here, so `answered` can still ask the box which button was
        // clicked.
        box->deleteLater();
        answered(box);
    });
    box->open();
}

class MessageBoxPrompts : public DocumentPrompts {
public:
    void showSaveChangesQuestion(QWidget* parent, const QString& name, CloseAnswered answer) override
    {
        QMessageBox* box = makeBox(parent, QObject::tr("Save changes to \u201C%1\u201D before closing?").arg(name),
                                   QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box->setInformativeText(QObject::tr("Your changes will be lost if you don\u2019t save them."));
        // Only the label changes; the button remains the standard Discard, which the switch below
        // relies on.
        box->button(QMessageBox::Discard)->setText(QObject::tr("Don\u2019t Save"));
        box->setDefaultButton(QMessageBox::Save);
        openThenAnswer(box, [answer](QMessageBox* finished) {
            switch (finished->standardButton(finished->clickedButton())) {
            case QMessageBox::Save:
                return answer(CloseAnswer::save);
            case QMessageBox::Discard:
                return answer(CloseAnswer::dontSave);
            // Cancel and an ending without a known button both land here, so changes are dropped
            // only on an explicit Discard.
            default:
                return answer(CloseAnswer::cancel);
            }
        });
    }

    void showReplaceQuestion(QWidget* parent, const QString& name, ReplaceAnswered answer) override
    {
        QMessageBox* box = makeBox(
            parent, QObject::tr("\u201C%1\u201D already exists. Do you want to replace it?").arg(name),
            QMessageBox::Cancel);
        // Replace is a custom button without a standard value, so the answer compares pointers.
        // With Cancel as the default, pressing Enter at once does not replace anything.
        QPushButton* replace = box->addButton(QObject::tr("Replace"), QMessageBox::DestructiveRole);
        box->setDefaultButton(QMessageBox::Cancel);
        openThenAnswer(box, [answer, replace](QMessageBox* finished) {
            answer(finished->clickedButton() == replace);
        });
    }

    void showErrorMessage(QWidget* parent, const QString& message, Dismissed dismissed) override
    {
        openThenAnswer(makeBox(parent, message, QMessageBox::Ok), [dismissed](QMessageBox*) {
            // Calling an empty std::function would throw, and this method can be reached without
            // showError, which fills in a missing callback.
            if (dismissed)
                dismissed();
        });
    }
};

DocumentPrompts* installedPrompts = nullptr;

}

DocumentPrompts& DocumentPrompts::instance()
{
    static MessageBoxPrompts boxes;
    // Looked up on every call, so a newly installed instance takes effect with the next question;
    // boxes already open are unaffected.
    return installedPrompts ? *installedPrompts : boxes;
}

void DocumentPrompts::setInstance(DocumentPrompts* prompts)
{
    installedPrompts = prompts;
}

void DocumentPrompts::askToSaveChanges(QWidget* parent, const QString& name, CloseAnswered answer)
{
    instance().showSaveChangesQuestion(parent, name, guardedAnswer(parent, std::move(answer)));
}

void DocumentPrompts::confirmReplace(QWidget* parent, const QString& name, ReplaceAnswered answer)
{
    instance().showReplaceQuestion(parent, name, guardedAnswer(parent, std::move(answer)));
}

void DocumentPrompts::showError(QWidget* parent, const QString& message, Dismissed dismissed)
{
    // The message is shown even when nobody waits for its dismissal.
    if (!dismissed)
        dismissed = [] { };
    instance().showErrorMessage(parent, message, guardedAnswer(parent, std::move(dismissed)));
}
