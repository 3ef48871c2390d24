#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

#include "Model/CanvasGeometry.h"
#include "Model/ComicEnums.h"
#include "Model/ComicError.h"

// Turns every picture brought in from outside (files, drops, the clipboard, photos) into what a
// project stores: the first image, upright, no larger than a bound, re-encoded as PNG when its
// pixel format has alpha and as JPEG at quality 90 otherwise, with none of the source's metadata.
// Decoding goes through the framework's one decoding core, under the process's allocation
// limit. No state; any thread (callers may run it off the GUI thread).
namespace ImageImportService {

// The bound every caller passes.
constexpr int defaultMaximumPixelSize = 4096;

class ImportError : public ComicError {
public:
    enum class Case { unreadableImage, cannotCreateDestination, cannotEncodeImage };

    explicit ImportError(Case errorCase);
    Case errorCase() const noexcept { return m_case; }
    // The user-facing sentence of each case.
    static QString description(Case errorCase);

private:
    Case m_case;
};

// The picture in the regular file at `path` (a folder, a fifo or a device is unreadable).
// Throws ImportError.
QByteArray normalizedImageData(const QString& path, int maximumPixelSize);
// The picture in `bytes`. Throws ImportError.
QByteArray normalizedImageData(const QByteArray& bytes, int maximumPixelSize);
// A picture that came decoded (a clipboard that offers no encoded form), taken as upright.
// Throws ImportError.
QByteArray normalizedImageData(const QImage& picture, int maximumPixelSize);

// A picture normalised at the default bound, or the sentence that says why there is none: what
// an import prepared off the GUI thread hands back to it. Never throws.
struct PreparedImage {
    QByteArray data;
    std::optional<QString> failure;
};
PreparedImage preparedImageData(const QString& path);
PreparedImage preparedImageData(const QByteArray& bytes);
PreparedImage preparedImageData(const QImage& picture);

// Whether a picture should fill or fit the frame it is meant for, read from its stored size and
// pixel format alone (callers pass normalised, upright data): pictures with alpha fit; otherwise
// a shape far from the target's (or, without a target, a very wide or tall one) fits. Unreadable
// bytes fill. Never throws.
ComicImageContentMode suggestedContentMode(const QByteArray& bytes,
                                           std::optional<CanvasSize> targetSize = std::nullopt);

}
