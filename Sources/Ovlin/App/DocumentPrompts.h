#pragma once

#include <QString>
#include <functional>

class QWidget;

// The questions and messages of opening, saving and closing documents. The application asks
// them through the installed instance (message boxes, window-modal on `parent` when there is
// one, application-modal otherwise), so that tests can answer them and read what was said.
// Every question is asynchronous: its answer comes later, or at once, through a callback that
// is dropped when `parent` has gone (see guardedAnswer in WindowDialogs.h).
class DocumentPrompts {
public:
    enum class CloseAnswer { save, dontSave, cancel };
    using CloseAnswered = std::function<void(CloseAnswer answer)>;
    using ReplaceAnswered = std::function<void(bool replace)>;
    using Dismissed = std::function<void()>;

    virtual ~DocumentPrompts() = default;

    // "Save changes to "<name>" before closing?" with Save, Don't Save and Cancel.
    static void askToSaveChanges(QWidget* parent, const QString& name, CloseAnswered answer);
    // Whether to replace the existing project `name` with the one being saved.
    static void confirmReplace(QWidget* parent, const QString& name, ReplaceAnswered answer);
    // A failure the user has to know about: `message` is a whole sentence. `dismissed` runs when
    // the user has read it.
    static void showError(QWidget* parent, const QString& message, Dismissed dismissed = {});

    // What an installed instance shows for each of the calls above; the callbacks are guarded.
    virtual void showSaveChangesQuestion(QWidget* parent, const QString& name, CloseAnswered answer) = 0;
    virtual void showReplaceQuestion(QWidget* parent, const QString& name, ReplaceAnswered answer) = 0;
    virtual void showErrorMessage(QWidget* parent, const QString& message, Dismissed dismissed) = 0;

    static DocumentPrompts& instance();
    // Installs `prompts` (not owned); nullptr puts the message boxes back.
    static void setInstance(DocumentPrompts* prompts);
};
