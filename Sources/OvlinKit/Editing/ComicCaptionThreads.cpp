// Caption threads: one running text poured through several captions of a page.

#include <QHash>
#include <algorithm>
#include <cmath>

#include "ComicTextLayout.h"
#include "Model/ComicEnvironment.h"
#include "Model/ComicPage.h"

namespace {

// Reading order: rows from the top, each read left to right. A row starts at the highest top
// not yet placed and takes every caption whose top is less than a point below that. (Comparing
// two tops at a time would not be an order: on tops 0, 0.6 and 1.2 it would put the first
// beside the second, the second beside the third, and the first above the third.) Ties keep
// page order.
void sortInReadingOrder(QList<qsizetype>& captions, const ComicElementList& elements)
{
    const auto top = [&](qsizetype i) { return elements[i].frame.origin.y; };
    QList<qsizetype> byTop = captions;
    std::stable_sort(byTop.begin(), byTop.end(), [&](qsizetype a, qsizetype b) { return top(a) < top(b); });
    QHash<qsizetype, qsizetype> rowOf;
    qsizetype row = 0;
    double rowTop = 0;
    for (qsizetype k = 0; k < byTop.size(); ++k) {
        if (k == 0 || !(top(byTop[k]) - rowTop < 1)) {
            row = k;
            rowTop = top(byTop[k]);
        }
        rowOf.insert(byTop[k], row);
    }
    std::stable_sort(captions.begin(), captions.end(), [&](qsizetype a, qsizetype b) {
        if (rowOf[a] != rowOf[b])
            return rowOf[a] < rowOf[b];
        return elements[a].frame.origin.x < elements[b].frame.origin.x;
    });
}

qint64 threadOrder(const ComicElement& element)
{
    return element.captionThreadOrder.value_or(0);
}

// Positions of the thread's captions in thread order; equal numbers keep page order.
QList<qsizetype> threadMembers(const ComicElementList& elements, const QUuid& threadID)
{
    QList<qsizetype> members;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (elements[i].kind == ComicElementKind::caption && elements[i].captionThreadID == threadID)
            members.append(i);
    }
    std::stable_sort(members.begin(), members.end(), [&](qsizetype a, qsizetype b) {
        return threadOrder(elements[a]) < threadOrder(elements[b]);
    });
    return members;
}

}

std::optional<QUuid> ComicPage::connectCaptionThread(const QSet<QUuid>& ids)
{
    QList<qsizetype> captions;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (elements[i].kind == ComicElementKind::caption && ids.contains(elements[i].id))
            captions.append(i);
    }
    if (captions.size() < 2)
        return std::nullopt;
    sortInReadingOrder(captions, elements);
    const QUuid threadID = ComicIdentifiers::make();
    for (qsizetype order = 0; order < captions.size(); ++order) {
        ComicElement& caption = elements.writable(captions[order]);
        caption.captionThreadID = threadID;
        caption.captionThreadOrder = order + 1;
        caption.captionHasOverflow = false;
    }
    return threadID;
}

void ComicPage::disconnectCaptionThread(const QSet<QUuid>& ids)
{
    QSet<QUuid> threads;
    for (const ComicElement& element : std::as_const(elements)) {
        if (element.captionThreadID && ids.contains(element.id))
            threads.insert(*element.captionThreadID);
    }
    if (threads.isEmpty())
        return;
    // Every kind is cleared, not only captions: a stray thread id elsewhere would otherwise
    // survive the thread it names.
    elements.writeWhere(
        [&threads](const ComicElement& element) {
            return element.captionThreadID && threads.contains(*element.captionThreadID);
        },
        [](ComicElement& element) {
            element.captionThreadID.reset();
            element.captionThreadOrder.reset();
            element.captionHasOverflow = false;
        });
}

QString ComicPage::reflowCaptionThread(const QUuid& threadID)
{
    const QList<qsizetype> members = threadMembers(elements, threadID);
    if (members.isEmpty())
        return {};

    QStringList texts;
    for (qsizetype index : members)
        texts.append(elements[index].text);
    // Words separated by single spaces: typed line breaks and runs of white space do not survive
    // a reflow (QString::simplified splits at exactly the Unicode white-space characters).
    QString remaining = texts.join(u' ').simplified();

    for (qsizetype index : members) {
        const ComicElement& caption = elements[index];
        const qsizetype fitting = ComicTextLayout::visibleUTF16Length(remaining, caption);
        const QString text = remaining.first(fitting).trimmed();
        remaining = remaining.sliced(fitting).trimmed();
        const bool overflows = index == members.last() && !remaining.isEmpty();
        // A caption the reflow leaves as it was stays shared with the page before it.
        if (caption.text != text || caption.captionHasOverflow != overflows) {
            ComicElement& written = elements.writable(index);
            written.text = text;
            written.captionHasOverflow = overflows;
        }
    }
    return remaining;
}

void ComicPage::reflowCaptionThreadPreservingOverflow(const QUuid& threadID)
{
    const QString overflow = reflowCaptionThread(threadID);
    if (overflow.isEmpty())
        return;
    // The highest-numbered caption; on a tie the first in page order.
    const QList<qsizetype> members = threadMembers(elements, threadID);
    qsizetype last = members.first();
    for (qsizetype index : members) {
        if (threadOrder(elements[index]) > threadOrder(elements[last])
            || (threadOrder(elements[index]) == threadOrder(elements[last]) && index < last))
            last = index;
    }
    ComicElement& caption = elements.writable(last);
    caption.text = caption.text.isEmpty() ? overflow : caption.text + u' ' + overflow;
    caption.captionHasOverflow = true;
}
