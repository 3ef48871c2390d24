#pragma once

#include <QMessageBox>

// Widens `box` so that the window manager shows its whole title, the application's name after it
// included: a message box is only as wide as its text, which cuts a longer title short.
void widenForTitle(QMessageBox* box);
