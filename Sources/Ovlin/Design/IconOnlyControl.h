#pragma once

#include <QString>

class QAbstractButton;
class QAction;

// A control that shows only a symbol still needs words: the tooltip for the pointer and the
// accessible name for assistive technology. These set the icon and both texts together, so that
// no icon-only control gets one without the others.
namespace IconOnlyControl {
// The button shows the symbol and no text.
void configure(QAbstractButton* button, const QString& symbolName, const QString& label);
// The action's icon, text (which an icon-only tool button exposes as its accessible name) and
// tooltip; tool buttons made for the action take all three from it.
void configure(QAction* action, const QString& symbolName, const QString& label);
}
