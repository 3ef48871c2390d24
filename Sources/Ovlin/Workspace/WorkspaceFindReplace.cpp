// Replace All of the find and replace sheet: one project edit over the text of every element.

#include "Workspace/WorkspaceFindReplace.h"

#include "Editing/ComicTextSearch.h"
#include "Workspace/ProjectLoadCheck.h"
#include "Workspace/WorkspaceState.h"

void WorkspaceFindReplace::replaceAllText(const QString& query, const QString& replacement, bool matchesCase)
{
    if (query.isEmpty())
        return;
    // Where the query occurs, and how much longer the texts would get, before a text is built:
    // a replacement past the texts a document can hold is refused whole, as the edit path would
    // refuse it, without first making texts of that size.
    const ComicProject& current = project();
    QList<std::pair<qsizetype, qsizetype>> matched;  // (page, element) indexes, in order
    qint64 growth = 0;
    for (qsizetype p = 0; p < current.pages.size(); ++p) {
        const ComicElementList& elements = current.pages[p].elements;
        for (qsizetype e = 0; e < elements.size(); ++e) {
            const QList<ComicTextRange> found = ComicTextSearch::occurrences(elements[e].text, query, matchesCase);
            if (found.isEmpty())
                continue;
            matched.append({p, e});
            for (const ComicTextRange& range : found)
                growth += replacement.size() - range.length;
        }
    }
    // Without a match nothing is written, not even links that were out of step before.
    if (matched.isEmpty())
        return;
    const qint64 length = ProjectLoadCheck::textLength(current);
    if (const std::optional<QString> refusal = ProjectLoadCheck::textRefusal(length, length + growth)) {
        m_state.setErrorMessage(refusal);
        return;
    }
    updateProject(QStringLiteral("Replace Text"), [&](ComicProject& edited) {
        for (const auto& [p, e] : matched) {
            QString& text = edited.pages[p].elements.writable(e).text;
            text = ComicTextSearch::replacingOccurrences(text, query, replacement, matchesCase);
        }
        edited.synchronizeScriptLinks();
    });
}
