#include "Design/AlertWidth.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

namespace {

// Room the title bar keeps beside its title for the window's buttons and its own margins.
constexpr int titleBarControlsWidth = 160;

// Adds the widening spacer as the box is about to show. The box sizes itself as it shows, and it
// builds its layout anew whenever its texts change, so an earlier spacer may be gone by then.
class TitleWidthFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                addSpacer(box);
        }
        return false;
    }

private:
    static void addSpacer(QMessageBox* box)
    {
        auto* layout = qobject_cast<QGridLayout*>(box->layout());
        if (!layout)
            return;
        const QString shown = box->windowTitle() + QStringLiteral(" \u2014 ") + QApplication::applicationDisplayName();
        const int width = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(shown)
            + titleBarControlsWidth;
        for (int index = 0; index < layout->count(); ++index) {
            const QSpacerItem* spacer = layout->itemAt(index)->spacerItem();
            if (spacer && spacer->sizeHint() == QSize(width, 0))
                return;
        }
        // A spacer across every column of the box's grid sets its least width.
        layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), layout->rowCount(), 0, 1,
                        layout->columnCount());
    }
};

}

void widenForTitle(QMessageBox* box)
{
    box->installEventFilter(new TitleWidthFilter(box));
}
