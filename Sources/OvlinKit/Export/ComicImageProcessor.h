#pragma once

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QString>
#include <stop_token>

#include "Model/ComicEnums.h"
#include "Model/ComicError.h"

struct ComicElement;

// Turns the stored bytes of an element's picture and the element's image settings into the
// finished picture: decode (with the file's orientation, in sRGB), quarter turns, flips,
// instant alpha, exposure, contrast and saturation, warmth, one comic filter blended in by its
// intensity, cut to the oriented size. The page renderer runs it synchronously while it draws;
// the canvas's preview runs it on the thread pool. No state: any thread, any number at once.
//
// Colour values are the 8-bit gamma-encoded sRGB values as decoded, worked on as floats on
// un-premultiplied colour; the per-pixel adjustments are clamped once, when they are written
// back. The result is 8-bit premultiplied ARGB in sRGB.
class ComicImageProcessor {
public:
    // The image settings of one element, as stored (out-of-range values are clamped where they
    // are used, so two settings compare by what the element holds).
    struct Settings {
        ComicImageFilter filter = ComicImageFilter::none;
        double intensity = 1;
        bool instantAlphaEnabled = false;
        double instantAlphaTolerance = 0.18;
        double exposure = 0;
        double contrast = 1;
        double saturation = 1;
        double warmth = 0;
        qint64 rotationQuarterTurns = 0;
        bool flipHorizontal = false;
        bool flipVertical = false;

        // The element's settings, each absent field at its default (the renderer and the canvas
        // both take them from here).
        static Settings of(const ComicElement& element);

        bool operator==(const Settings&) const = default;
    };

    class ProcessingError : public ComicError {
    public:
        enum class Case { unreadableImage, cannotRenderImage };

        static ProcessingError unreadableImage()
        {
            return ProcessingError(Case::unreadableImage,
                                   QStringLiteral("Ovlin could not read this image."));
        }
        static ProcessingError cannotRenderImage()
        {
            return ProcessingError(Case::cannotRenderImage,
                                   QStringLiteral("Ovlin could not render the selected image effect."));
        }

        Case errorCase() const noexcept { return m_case; }

    private:
        ProcessingError(Case errorCase, QString message)
            : ComicError(std::move(message)), m_case(errorCase) { }

        Case m_case;
    };

    // Runs the pipeline on the calling thread. Throws ProcessingError.
    static QImage processedImage(const QByteArray& data, const Settings& settings);

    // The pipeline's filter step on a decoded picture: `filter` run with the parameters its
    // intensity (clamped to 0 … 1) gives, blended into the picture by that intensity below
    // 0.999; `none` gives the picture as it is. The result is premultiplied ARGB of the
    // picture's size.
    static QImage filtered(const QImage& image, ComicImageFilter filter, double intensity);

    // Whether the pipeline gives the decoded picture as it is: no filter, instant alpha,
    // adjustment, turn or flip.
    static bool leavesPixelsUnchanged(const Settings& settings);

    // Runs the pipeline on the global thread pool. Throws ComicCancelled at once when `stop` is
    // already requested. The future gives the image, or rethrows the pipeline's ProcessingError
    // unchanged, or ComicCancelled when a stop was requested while the work ran (running work is
    // not interrupted; its result is dropped).
    static QFuture<QImage> processedImageAsync(const QByteArray& data, const Settings& settings,
                                               std::stop_token stop);

    ComicImageProcessor() = delete;
};
