#include "SaveConflictQuestion.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

void askAboutChangesMadeElsewhere(QWidget* window, const QString& name,
                                  std::function<void(SaveConflictAnswer)> answered)
{
    auto* box = new QMessageBox(window);
    box->setObjectName(QStringLiteral("saveConflictQuestion"));
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(QObject::tr("Ovlin"));
    box->setText(QObject::tr("“%1” was changed by another program since this window opened or saved it.").arg(name));
    box->setInformativeText(QObject::tr("Replace it with this window’s version, or keep both by saving this "
                                        "window’s version as a conflict copy beside it."));
    QPushButton* replace = box->addButton(QObject::tr("Replace"), QMessageBox::DestructiveRole);
    replace->setObjectName(QStringLiteral("replaceButton"));
    QPushButton* copy = box->addButton(QObject::tr("Save Conflict Copy"), QMessageBox::AcceptRole);
    copy->setObjectName(QStringLiteral("saveConflictCopyButton"));
    QPushButton* cancel = box->addButton(QMessageBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancelButton"));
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
                         answered(clicked == replace ? SaveConflictAnswer::replace
                                  : clicked == copy  ? SaveConflictAnswer::saveConflictCopy
                                                     : SaveConflictAnswer::cancel);
                     });
    box->open();
}
