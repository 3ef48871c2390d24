#include "DocumentWindowContent.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "App/OvlinDocument.h"
#include "App/OvlinMainWindow.h"
#include "Design/OVColors.h"
#include "Design/OVTypography.h"

namespace {

// Stands in for the workspace: the project's title and page count on the canvas colour.
class DocumentPlaceholder : public QWidget {
public:
    explicit DocumentPlaceholder(OvlinDocument* document)
        : m_document(document)
    {
        setObjectName(QStringLiteral("documentPlaceholder"));
        auto* layout = new QVBoxLayout(this);
        layout->addStretch();
        m_title = addLine(layout, OVTypography::title());
        m_summary = addLine(layout, OVTypography::body());
        // The secondary text colour (OVColors::textSecondary), following palette changes.
        m_summary->setForegroundRole(QPalette::PlaceholderText);
        layout->addStretch();
        connect(document, &OvlinDocument::projectChanged, this, [this] { refresh(); });
        refresh();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), OVColors::canvas(palette()));
    }

private:
    static QLabel* addLine(QVBoxLayout* layout, const QFont& font)
    {
        auto* label = new QLabel;
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        return label;
    }

    void refresh()
    {
        const ComicProject& project = m_document->project();
        m_title->setText(project.title);
        m_summary->setText(project.pages.size() == 1
                               ? tr("1 page")
                               : tr("%1 pages").arg(project.pages.size()));
    }

    OvlinDocument* m_document;
    QLabel* m_title = nullptr;
    QLabel* m_summary = nullptr;
};

}

QWidget* makeDocumentWindowContent(OvlinMainWindow& window)
{
    return new DocumentPlaceholder(window.document());
}
