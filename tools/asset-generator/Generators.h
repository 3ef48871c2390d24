#pragma once

// One drawing function per collection of the comic asset library. Each draws the file with
// the given number (or scene file name) from a random source seeded by the file's path, so the
// same build always draws the same pictures.

#include <QByteArray>
#include <QImage>
#include <QString>

#include "Canvas.h"

namespace gen {

QByteArray modernBalloonSvg(int number, Rng& rng);

QImage classicBalloon(int number, Rng& rng);
QImage outlineBalloon(int number, Rng& rng);
QImage holidayBalloon(int number, Rng& rng);
QImage dynamicBalloon(int number, Rng& rng);
QImage expressiveBalloon(int number, Rng& rng);
QImage noTextBalloonA(int number, Rng& rng);
QImage noTextBalloonB(int number, Rng& rng);
QImage noTextBalloonC(int number, Rng& rng);

QImage smokeExplosion(int number, Rng& rng);
QImage soundEffect(int number, Rng& rng);
QImage emotionMark(int number, Rng& rng);
QImage joySticker(int number, Rng& rng);
QImage funSticker(int number, Rng& rng);

QImage scene(const QString& fileName, Rng& rng);

// Tiles the generated files of every collection into labelled sheets for review.
int writeContactSheets(const QString& assetDirectory, const QString& sheetDirectory);

}
