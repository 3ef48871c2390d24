#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "Export/ComicPreflight.h"

class QLabel;
class QPushButton;

// How the preflight list draws an issue of each severity.
struct ExportIssueLook {
    QString symbolName;
    QColor color;
};
ExportIssueLook issueLook(ComicPreflightSeverity severity);

// One row of the preflight list: the severity symbol, the engine's message as it is, and the
// "Fix" and "Show" buttons where the issue offers them. The sheet keeps a fixed number of rows
// and shows each issue in one, so that pressing a row's button never deletes that button.
class ExportIssueRow : public QWidget {
    Q_OBJECT

public:
    using IssueAction = std::function<void(const ComicPreflightIssue& issue)>;

    ExportIssueRow(IssueAction onFix, IssueAction onShow, QWidget* parent = nullptr);

    void showIssue(const ComicPreflightIssue& issue);
    const std::optional<ComicPreflightIssue>& issue() const { return m_issue; }
    const ExportIssueLook& look() const { return m_look; }
    QString message() const;
    QPushButton* fixButton() const { return m_fix; }
    QPushButton* showButton() const { return m_show; }

private:
    IssueAction m_onFix;
    IssueAction m_onShow;
    std::optional<ComicPreflightIssue> m_issue;
    ExportIssueLook m_look;
    QLabel* m_symbol = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_fix = nullptr;
    QPushButton* m_show = nullptr;
};
