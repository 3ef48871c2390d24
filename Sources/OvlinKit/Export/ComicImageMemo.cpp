/*
 * Shares one processing run among a picture's declared draws, through a table of counted futures
 * keyed by digest. Each declaration raises an entry's count; each draw of that entry lowers it and
 * takes its future, and the draw that finds none yet installs one and fulfils it. The mutex guards
 * the table but is released before processing, so different pictures can be processed at once.
 */
#include "Export/ComicImageMemo.h"

#include <QCryptographicHash>

namespace {

// Seventeen significant digits tell unequal finite doubles apart; the bar ends the field, so 1
// then 23 differs from 12 then 3.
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
    // The inner digest has a fixed length, so picture bytes cannot run into the settings fields.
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
    const std::lock_guard lock(m_mutex);
    ++m_entries[keyOf(data, settings)].drawsLeft;
}

QImage ComicImageMemo::draw(const QByteArray& data, const ComicImageProcessor::Settings& settings)
{
    const QByteArray key = keyOf(data, settings);
    std::shared_future<QImage> result;
    std::optional<std::promise<QImage>> processing;
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_entries.find(key);
        if (found == m_entries.end()) {
            // Not declared: processed here and not kept.
            processing.emplace();
            result = processing->get_future().share();
        } else {
            Entry& entry = found.value();
            if (!entry.result) {
                processing.emplace();
                entry.result = processing->get_future().share();
            }
            // Copied before the erase, which destroys `entry`; with two declared draws, the second
            // takes the count from 1 to 0 and may erase while the first still processes.
            result = *entry.result;
            if (--entry.drawsLeft <= 0)
                m_entries.erase(found);
        }
    }
    if (processing) {
        try {
            processing->set_value(m_process(data, settings));
        } catch (...) {
            // Stored rather than thrown here, so waiting draws get the same failure; `get()`
            // rethrows it for this draw too.
            processing->set_exception(std::current_exception());
        }
    }
    return result.get();
}

qsizetype ComicImageMemo::heldCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_entries.size();
}
