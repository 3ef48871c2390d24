#include "Export/ComicImageMemo.h"

#include <QCryptographicHash>

namespace {

void addNumber(QCryptographicHash& hash, double value)
{
    hash.addData(QByteArray::number(value, 'g', 17));
    hash.addData("|");
}

}

ComicImageMemo::ComicImageMemo(Process process)
    : m_process(std::move(process))
{
}

QByteArray ComicImageMemo::keyOf(const QByteArray& data, const ComicImageProcessor::Settings& settings)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QCryptographicHash::hash(data, QCryptographicHash::Sha256));
    hash.addData(QByteArray::number(int(settings.filter)) + '|');
    addNumber(hash, settings.intensity);
    hash.addData(settings.instantAlphaEnabled ? "1|" : "0|");
    addNumber(hash, settings.instantAlphaTolerance);
    addNumber(hash, settings.exposure);
    addNumber(hash, settings.contrast);
    addNumber(hash, settings.saturation);
    addNumber(hash, settings.warmth);
    hash.addData(QByteArray::number(settings.rotationQuarterTurns) + '|');
    hash.addData(settings.flipHorizontal ? "1|" : "0|");
    hash.addData(settings.flipVertical ? "1" : "0");
    return hash.result();
}

void ComicImageMemo::expectDraw(const QByteArray& data, const ComicImageProcessor::Settings& settings)
{
    ++m_entries[keyOf(data, settings)].drawsLeft;
}

QImage ComicImageMemo::draw(const QByteArray& data, const ComicImageProcessor::Settings& settings)
{
    const QByteArray key = keyOf(data, settings);
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return m_process(data, settings);
    Entry& entry = found.value();
    if (!entry.processed) {
        entry.processed = true;
        try {
            entry.image = m_process(data, settings);
        } catch (...) {
            entry.error = std::current_exception();
        }
    }
    const QImage image = entry.image;
    const std::exception_ptr error = entry.error;
    if (--entry.drawsLeft <= 0)
        m_entries.erase(found);
    if (error)
        std::rethrow_exception(error);
    return image;
}

qsizetype ComicImageMemo::heldCount() const
{
    return m_entries.size();
}
