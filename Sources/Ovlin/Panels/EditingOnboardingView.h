#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class QWidget;

// One page of the editing introduction: a symbol name, a title and one sentence.
struct EditingOnboardingStep {
    QString symbol;
    QString title;
    QString text;

    bool operator==(const EditingOnboardingStep&) const = default;
};

// The five steps the document window shows, in order.
const QList<EditingOnboardingStep>& editingOnboardingSteps();

// A short introduction to editing, shown once as a window-modal sheet over a document window
// before the user chooses a first template. It knows nothing of the document: the presenter
// gives it the steps and `onStart`, and records elsewhere that the introduction was seen (it
// learns of every way the sheet closes through `finished`).
//
// "Skip" (on any step), Esc and the window's close button close the sheet; "Choose a Template"
// on the last step closes it and then calls `onStart` once, queued behind `finished`, so that
// `onStart` may open the next sheet without running inside this one's closing.
class EditingOnboardingView : public QDialog {
    Q_OBJECT

public:
    // `steps` holds at least one step (an empty list shows one blank step).
    EditingOnboardingView(QList<EditingOnboardingStep> steps, std::function<void()> onStart,
                          QWidget* parent = nullptr);

    int step() const { return m_step; }
    const QList<EditingOnboardingStep>& steps() const { return m_steps; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildLayout();
    void showStep(int step);
    void applyColors();
    bool isLastStep() const { return m_step + 1 == m_steps.size(); }
    void goBack();
    void goForwardOrStart();
    void startAfterClosing();

    QList<EditingOnboardingStep> m_steps;
    std::function<void()> m_onStart;
    int m_step = 0;
    bool m_startsAfterClosing = false;

    QWidget* m_symbolTile = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_text = nullptr;
    QList<QWidget*> m_markers;
    QPushButton* m_skip = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_primary = nullptr;
};
