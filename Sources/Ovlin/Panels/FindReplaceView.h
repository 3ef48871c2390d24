#pragma once

#include <QDialog>
#include <functional>

#include "Model/ComicProject.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The find and replace sheet: a live count of a query's matches in the texts of every element
// of every page, and "Replace All", which hands the query, the replacement and the Match case
// flag to the owner. The owner replaces with the same matching rule (ComicTextSearch), records
// the step, and passes the changed project back through `setProject`, so the count always shows
// what is left. The sheet never changes the project itself.
class FindReplaceView : public QDialog {
    Q_OBJECT

public:
    using ReplaceHandler = std::function<void(const QString& query, const QString& replacement, bool matchesCase)>;

    static constexpr int sheetWidth = 480;
    static constexpr int margin = 32;

    FindReplaceView(ComicProject project, ReplaceHandler onReplace, QWidget* parent = nullptr);

    // The project to count in, after every change the owner makes or sees. A project whose
    // element texts are those already counted is only kept; otherwise the count runs again.
    void setProject(const ComicProject& project);

    // The number of matches of `query` in the `text` of every element of every page; master
    // pages, page names, the title and the script are not searched.
    static qsizetype matchCount(const ComicProject& project, const QString& query, bool matchesCase);
    qsizetype matchCount() const;
    // How many times the shown count has been worked out. Changes of the query, the Match case
    // toggle or the project's texts are gathered: the count runs once for all the changes of one
    // turn of the event loop, after they have been handled.
    int countRuns() const { return m_countRuns; }

    QLineEdit* findField() const { return m_findField; }
    QLineEdit* replacementField() const { return m_replacementField; }
    QCheckBox* matchCaseToggle() const { return m_matchCaseToggle; }
    QLabel* matchCountLabel() const { return m_matchCountLabel; }
    QPushButton* replaceAllButton() const { return m_replaceAllButton; }
    QPushButton* doneButton() const { return m_doneButton; }

private:
    QWidget* makeHeader();
    QWidget* makeForm();
    QWidget* makeActions();
    // Counts once the current event has been handled, however many changes it brings.
    void requestCount();
    void updateCount();
    void replaceAll();

    ComicProject m_project;
    ReplaceHandler m_onReplace;
    bool m_countRequested = false;
    int m_countRuns = 0;

    QLineEdit* m_findField = nullptr;
    QLineEdit* m_replacementField = nullptr;
    QCheckBox* m_matchCaseToggle = nullptr;
    QLabel* m_matchCountLabel = nullptr;
    QPushButton* m_replaceAllButton = nullptr;
    QPushButton* m_doneButton = nullptr;
};
