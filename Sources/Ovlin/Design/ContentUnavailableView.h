#pragma once

#include <QString>

class QLabel;
class QWidget;

// The empty state of a list or a region: a large symbol in the secondary text colour, a bold
// title and a one-sentence description, centred together. `name` becomes the object name.
QWidget* makeContentUnavailableView(const QString& symbol, const QString& title, const QString& description,
                                    const QString& name, QWidget* parent);
// The same with a title label of the caller's own (one that elides a search, say), which takes
// the title's font and alignment and becomes a child of the view.
QWidget* makeContentUnavailableView(const QString& symbol, QLabel* heading, const QString& description,
                                    const QString& name, QWidget* parent);
