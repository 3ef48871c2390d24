#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// The interface's symbol images: one SVG per symbol name in Resources/Icons (tools/icons/
// symbols.tsv says which icon of the bundled set stands for which name), drawn with QtSvg at
// the target's device pixel ratio and tinted by compositing over the drawn shape, so that the
// SVG itself is never edited.
//
// Without a colour the icon takes the application palette's text colour each time it is drawn,
// so it follows a switch of palette; the disabled mode takes the palette's disabled text colour
// and the selected mode its highlighted text colour. A given colour tints the normal and active
// modes; disabled and selected still come from the palette, so a disabled control looks
// disabled whatever its tint.
//
// An unknown name or a missing or unreadable file gives an empty icon and one warning per name.
namespace SymbolIcon {
QIcon icon(const QString& symbolName);
QIcon icon(const QString& symbolName, const QColor& tint);

// Resources/Icons/<symbolName>.svg; the file need not exist.
QString filePath(const QString& symbolName);
}
