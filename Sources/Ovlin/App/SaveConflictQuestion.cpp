/*
 * Builds a message box whose buttons depend on the obstacle, opens it without blocking, and turns
 * the button clicked into a SaveConflictAnswer for the callback. The save itself is left to that
 * callback. The box belongs to the window and deletes itself once closed, so the caller keeps no
 * handle to it.
 */
#include "SaveConflictQuestion.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

QString notAProjectSentence(const QString& name)
{
    return QObject::tr("“%1” is not an Ovlin project, so Ovlin will not replace it.").arg(name);
}

void askAboutChangesMadeElsewhere(QWidget* window, const QString& name, OvlinDocument::SaveObstacle obstacle,
                                  std::function<void(SaveConflictAnswer)> answered)
{
    auto* box = new QMessageBox(window);
    box->setObjectName(QStringLiteral("saveConflictQuestion"));
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(QObject::tr("Ovlin"));
    // Stays null when a non-project is in the way, so that case has no button that could lead to
    // the replace answer.
    QPushButton* replace = nullptr;
    if (obstacle == OvlinDocument::SaveObstacle::notAProject) {
        // Nothing that is not a project is ever replaced: only the copy is offered.
        box->setText(QObject::tr("Another program put something in place of this project. %1")
                         .arg(notAProjectSentence(name)));
        box->setInformativeText(QObject::tr("Save this window’s version as a conflict copy beside it?"));
    } else {
        box->setText(QObject::tr("“%1” was changed by another program since this window opened or saved it.").arg(name));
        box->setInformativeText(QObject::tr("Replace it with this window’s version, or keep both by saving this "
                                            "window’s version as a conflict copy beside it."));
        replace = box->addButton(QObject::tr("Replace"), QMessageBox::DestructiveRole);
        replace->setObjectName(QStringLiteral("replaceButton"));
    }
    QPushButton* copy = box->addButton(QObject::tr("Save Conflict Copy"), QMessageBox::AcceptRole);
    copy->setObjectName(QStringLiteral("saveConflictCopyButton"));
    QPushButton* cancel = box->addButton(QMessageBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Return picks the copy, which leaves what is at the package's place untouched; Escape picks
    // Cancel.
    box->setDefaultButton(copy);
    box->setEscapeButton(cancel);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);

    const QPointer<QMessageBox> guarded(box);
    QObject::connect(box, &QMessageBox::finished, box,
                     [guarded, replace, copy, answered = std::move(answered)] {
                         if (!guarded)
                             return;
                         const QAbstractButton* clicked = guarded->clickedButton();
                         // The null test on `replace` matters: if the box finishes without a
                         // click, `clicked` is null too, and comparing two null pointers would
                         // answer replace for something that is not a project. With the test, a
                         // missing click falls through to cancel.
                         answered(replace && clicked == replace ? SaveConflictAnswer::replace
                                  : clicked == copy  ? SaveConflictAnswer::saveConflictCopy
                                                     : SaveConflictAnswer::cancel);
                     });
    box->open();
}
