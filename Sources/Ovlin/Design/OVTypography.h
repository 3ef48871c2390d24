#pragma once

#include <QFont>

// The interface fonts: the application's font at fixed pixel sizes, so that they do not follow
// the screen's dots per inch or a text-size setting.
namespace OVTypography {
QFont caption();      // 10 px
QFont toolbarLabel(); // 10 px, medium
QFont label();        // 11 px
QFont body();         // 12 px
QFont heading();      // 14 px, demibold
QFont title();        // 20 px, bold
}
