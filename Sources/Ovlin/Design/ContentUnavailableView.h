#pragma once

#include <QString>

class QWidget;

// The empty state of a list or a region: a large symbol in the secondary text colour, a bold
// title and a one-sentence description, centred together. `name` becomes the object name.
QWidget* makeContentUnavailableView(const QString& symbol, const QString& title, const QString& description,
                                    const QString& name, QWidget* parent);
