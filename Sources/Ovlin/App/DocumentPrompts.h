#pragma once

#include <QString>

class QWidget;

// The questions and messages of opening, saving and closing documents. The application asks
// them through the installed instance (message boxes, window-modal on `parent` when there is
// one), so that tests can answer them and read what was said.
class DocumentPrompts {
public:
    enum class CloseAnswer { save, dontSave, cancel };

    virtual ~DocumentPrompts() = default;

    // "Save changes to "<name>" before closing?" with Save, Don't Save and Cancel.
    virtual CloseAnswer askToSaveChanges(QWidget* parent, const QString& name) = 0;
    // Whether to replace the existing project `name` with the one being saved.
    virtual bool confirmReplace(QWidget* parent, const QString& name) = 0;
    // A failure the user has to know about: `message` is a whole sentence.
    virtual void showError(QWidget* parent, const QString& message) = 0;

    static DocumentPrompts& instance();
    // Installs `prompts` (not owned); nullptr puts the message boxes back.
    static void setInstance(DocumentPrompts* prompts);
};
