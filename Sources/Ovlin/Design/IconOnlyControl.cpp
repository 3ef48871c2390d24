/*
 * Gives a button or an action its symbol and its wording in one call, putting the words wherever
 * that kind of control keeps them.
 */
#include "IconOnlyControl.h"

#include <QAbstractButton>
#include <QAction>

#include "SymbolIcon.h"

namespace IconOnlyControl {

void configure(QAbstractButton* button, const QString& symbolName, const QString& label)
{
    button->setIcon(SymbolIcon::icon(symbolName));
    // A text set earlier would otherwise stay.
    button->setText(QString());
    button->setToolTip(label);
    button->setAccessibleName(label);
}

void configure(QAction* action, const QString& symbolName, const QString& label)
{
    action->setIcon(SymbolIcon::icon(symbolName));
    action->setText(label);
    action->setIconText(label);
    action->setToolTip(label);
}

}
