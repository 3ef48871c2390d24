#include "DocumentPrompts.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

int execWindowModal(QMessageBox& box)
{
    box.setWindowModality(box.parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    return box.exec();
}

class MessageBoxPrompts : public DocumentPrompts {
public:
    CloseAnswer askToSaveChanges(QWidget* parent, const QString& name) override
    {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Ovlin"),
                        QObject::tr("Save changes to \u201C%1\u201D before closing?").arg(name),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
        box.setInformativeText(QObject::tr("Your changes will be lost if you don\u2019t save them."));
        box.button(QMessageBox::Discard)->setText(QObject::tr("Don\u2019t Save"));
        box.setDefaultButton(QMessageBox::Save);
        switch (execWindowModal(box)) {
        case QMessageBox::Save:
            return CloseAnswer::save;
        case QMessageBox::Discard:
            return CloseAnswer::dontSave;
        default:
            return CloseAnswer::cancel;
        }
    }

    bool confirmReplace(QWidget* parent, const QString& name) override
    {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Ovlin"),
                        QObject::tr("\u201C%1\u201D already exists. Do you want to replace it?").arg(name),
                        QMessageBox::Cancel, parent);
        QPushButton* replace = box.addButton(QObject::tr("Replace"), QMessageBox::DestructiveRole);
        box.setDefaultButton(QMessageBox::Cancel);
        execWindowModal(box);
        return box.clickedButton() == replace;
    }

    void showError(QWidget* parent, const QString& message) override
    {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Ovlin"), message, QMessageBox::Ok,
                        parent);
        execWindowModal(box);
    }
};

DocumentPrompts* installed = nullptr;

}

DocumentPrompts& DocumentPrompts::instance()
{
    static MessageBoxPrompts boxes;
    return installed ? *installed : boxes;
}

void DocumentPrompts::setInstance(DocumentPrompts* prompts)
{
    installed = prompts;
}
