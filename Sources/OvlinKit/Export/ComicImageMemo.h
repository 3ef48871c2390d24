#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <exception>
#include <optional>
#include <functional>
#include <future>
#include <mutex>

#include "Export/ComicImageProcessor.h"

// The processed pictures of one export. The export first declares every draw it will make
// (`expectDraw`), then draws: the first draw of a picture with given settings processes it,
// later draws reuse the result, and the entry is dropped after its declared last draw. So a
// picture on many pages is processed once, and memory holds only pictures still to be drawn.
// A picture that fails to process fails the same way on each of its draws without being
// processed again. Belongs to one export; the pages of that export may draw from several threads
// at once: a picture is processed by the first draw that asks for it while later draws of it
// wait for that result.
class ComicImageMemo {
public:
    using Process = std::function<QImage(const QByteArray&, const ComicImageProcessor::Settings&)>;

    // Processes with the image processor, or with `process` (tests count the runs).
    explicit ComicImageMemo(Process process = ComicImageProcessor::processedImage);

    // One digest of the bytes and every setting.
    static QByteArray keyOf(const QByteArray& data, const ComicImageProcessor::Settings& settings);

    // Declares one later draw of the picture with these settings.
    void expectDraw(const QByteArray& data, const ComicImageProcessor::Settings& settings);

    // The processed picture for one draw. Throws ComicImageProcessor::ProcessingError. A draw
    // that was not declared is processed and not kept.
    QImage draw(const QByteArray& data, const ComicImageProcessor::Settings& settings);

    // Pictures (or failures) held for draws still to come.
    qsizetype heldCount() const;

private:
    struct Entry {
        int drawsLeft = 0;
        // Set by the first draw, which processes the picture; the result or the failure.
        std::optional<std::shared_future<QImage>> result;
    };

    Process m_process;
    mutable std::mutex m_mutex;
    QHash<QByteArray, Entry> m_entries;
};
