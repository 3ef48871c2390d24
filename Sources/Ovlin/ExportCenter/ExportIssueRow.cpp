/*
 * Shows one preflight issue at a time in a set of widgets that is built once and refilled. The
 * constructor lays out the symbol, the message and the two buttons and connects them. Each
 * showIssue call then stores a copy of the issue, and the button handlers hand that copy to the
 * callbacks when pressed. Before the first showIssue there is no copy, so a press does nothing.
 */
#include "ExportCenter/ExportIssueRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <utility>

#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Design/SymbolIcon.h"
#include "Model/ComicLocalization.h"

namespace {

constexpr int symbolColumnWidth = 18;
constexpr int exportIssueRowSymbolSide = 14;
constexpr int exportIssueRowPartSpacing = 8;

QPushButton* borderlessButton(const QString& title, const QString& help, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setFlat(true);
    // Push buttons in a QDialog are auto-default, so Return could press one of these; this turns
    // that off.
    button->setAutoDefault(false);
    button->setToolTip(help);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}

// The error case leaves the switch and shares the last return with values outside the enumerators,
// so every path yields a look and an unexpected severity is drawn as an error.
ExportIssueLook issueLook(ComicPreflightSeverity severity)
{
    switch (severity) {
    case ComicPreflightSeverity::info:
        return {QStringLiteral("checkmark.circle.fill"), QColor(0x28, 0xA7, 0x45)};
    case ComicPreflightSeverity::warning:
        return {QStringLiteral("exclamationmark.triangle.fill"), QColor(0xF0, 0x8C, 0x00)};
    case ComicPreflightSeverity::error:
        break;
    }
    return {QStringLiteral("xmark.octagon.fill"), QColor(0xE0, 0x32, 0x28)};
}

ExportIssueRow::ExportIssueRow(IssueAction onFix, IssueAction onShow, QWidget* parent)
    : QWidget(parent), m_onFix(std::move(onFix)), m_onShow(std::move(onShow))
{
    m_symbol = new QLabel(this);
    m_symbol->setFixedWidth(symbolColumnWidth);
    m_symbol->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_message = new QLabel(this);
    m_message->setFont(OVTypography::label());
    m_message->setWordWrap(true);
    // The engine's sentence is plain text, whatever it contains.
    m_message->setTextFormat(Qt::PlainText);
    QPalette messagePalette = m_message->palette();
    messagePalette.setColor(QPalette::WindowText, OVColors::textPrimary(palette()));
    m_message->setPalette(messagePalette);

    m_fix = borderlessButton(ComicLocalization::text(QStringLiteral("Fix")),
                             ComicLocalization::text(QStringLiteral("Move this element fully inside its page")), this);
    m_show = borderlessButton(ComicLocalization::text(QStringLiteral("Show")),
                              ComicLocalization::text(QStringLiteral("Select this item on the canvas")), this);
    m_show->setIcon(SymbolIcon::icon(QStringLiteral("arrow.right.circle")));
    // The stored issue is read at press time, so this one connection serves whatever issue the row
    // shows later. Calling an empty std::function throws, hence the second test.
    connect(m_fix, &QPushButton::clicked, this, [this] {
        if (m_issue && m_onFix)
            m_onFix(*m_issue);
    });
    connect(m_show, &QPushButton::clicked, this, [this] {
        if (m_issue && m_onShow)
            m_onShow(*m_issue);
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(exportIssueRowPartSpacing);
    row->addWidget(m_symbol, 0, Qt::AlignTop);
    // Only the message has a stretch factor, so it takes the spare width and wraps within it.
    row->addWidget(m_message, 1);
    row->addWidget(m_fix, 0, Qt::AlignTop);
    row->addWidget(m_show, 0, Qt::AlignTop);
}

void ExportIssueRow::showIssue(const ComicPreflightIssue& issue)
{
    m_issue = issue;
    m_look = issueLook(issue.severity);
    const qreal ratio = devicePixelRatioF();
    // The size is in logical pixels: at a ratio of 2 the icon is asked for 28 x 28 device pixels
    // and still covers 14 x 14.
    m_symbol->setPixmap(SymbolIcon::icon(m_look.symbolName, m_look.color).pixmap(QSize(exportIssueRowSymbolSide, exportIssueRowSymbolSide), ratio));
    m_message->setText(issue.message);
    // Both buttons are set on each call because the row is reused. A hidden button takes no room
    // in the layout, which leaves its width to the message.
    m_fix->setVisible(issue.suggestedFix.has_value());
    m_show->setVisible(issue.pageIndex.has_value());
}

QString ExportIssueRow::message() const
{
    return m_message->text();
}
