#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class WorkspaceController;

// What a document window shows while an export or a printout renders in the background: a
// black veil at 0.24 over the whole window, toolbar and menu bar included, which takes every
// click, and centred on it a card with a progress bar, "Preparing Export", a reassuring line and
// "Cancel Export". It shows exactly while the workspace is preparing an export; "Cancel Export"
// only asks the export to stop, and the overlay stays until the export has noticed. For
// accessibility it is one element, "Preparing export". A printout shows the same card titled
// "Printing", with "Cancel Printing" and a bar that counts the pages handed to the printer (a
// busy bar otherwise).
class ExportProgressOverlay : public QWidget {
    Q_OBJECT

public:
    static constexpr double dimmingOpacity = 0.24;

    // Covers the window that `content` stands in (the overlay moves into that window when it
    // shows) and follows `workspace`.
    ExportProgressOverlay(WorkspaceController& workspace, QWidget* content);

    QWidget* card() const { return m_card; }
    QProgressBar* progressBar() const { return m_progress; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow(bool preparing);
    // Moves the overlay into the content's top-level window, over everything in it.
    void coverWindow();
    // The texts of an export or of a printout.
    void showTexts();
    // The pages done of all, or a busy bar.
    void showProgress();

    WorkspaceController& m_workspace;
    QPointer<QWidget> m_content;
    QWidget* m_card;
    QProgressBar* m_progress;
    QLabel* m_title;
    QLabel* m_message;
    QPushButton* m_cancel;
};
