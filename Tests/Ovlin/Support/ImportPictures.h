#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <gtest/gtest.h>

// Pictures as they come from outside, for the import and asset tests.
namespace ImportPictures {

// A red picture whose top-left quarter is blue, so that a turn shows where that corner went.
inline QImage marked(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    image.fill(QColor(220, 30, 30));
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, QColor(20, 60, 220));
    return image;
}

inline QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return bytes;
}

// The JPEG with an Exif block whose orientation tag says how to turn it upright (6: a quarter
// turn clockwise). Qt's own writer turns the pixels instead of writing the tag.
inline QByteArray withOrientation(QByteArray jpeg, int orientation)
{
    QByteArray tiff = QByteArray::fromHex("4d4d002a00000008"    // big-endian TIFF header, IFD at 8
                                          "0001"                // one entry:
                                          "011200030000000100000000" // orientation, SHORT, 1
                                          "00000000");          // no next IFD
    tiff[19] = char(orientation);
    QByteArray segment = QByteArray::fromHex("ffe1");
    const int length = 2 + 6 + int(tiff.size());
    segment.append(char(length >> 8)).append(char(length & 0xff));
    segment.append("Exif\0\0", 6).append(tiff);
    return jpeg.insert(2, segment);
}

// What a reader of the bytes sees: the format, and the image as stored (no turn applied).
struct Decoded {
    QByteArray format;
    QImage image;
    QImageIOHandler::Transformations transformation;
};

inline Decoded decoded(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    Decoded result{reader.format(), {}, {}};
    result.image = reader.read();
    result.transformation = reader.transformation();
    return result;
}

}
