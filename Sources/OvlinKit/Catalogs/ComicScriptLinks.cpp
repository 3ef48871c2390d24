// Page elements made from script lines keep the line's id; their texts flow back into the
// script here, so that editing a balloon on the page also edits its script line.

#include <QHash>

#include "Model/ComicProject.h"

void ComicProject::synchronizeScriptLinks()
{
    if (!script)
        return;

    // Page order, then drawing order: a later linked element replaces an earlier one's text.
    // A panel made from a "Panel:" line carries the link but never the line's text, so its
    // (usually empty) text must not overwrite the user's panel description.
    QHash<QUuid, QString> linkedTexts;
    for (const ComicPage& page : pages)
        for (const ComicElement& element : page.elements)
            if (element.scriptElementID && element.kind != ComicElementKind::panel)
                linkedTexts.insert(*element.scriptElementID, element.text);
    if (linkedTexts.isEmpty())
        return;

    for (ComicScriptElement& line : script->elements) {
        const auto found = linkedTexts.constFind(line.id);
        if (found != linkedTexts.constEnd() && line.text != *found)
            line.text = *found;
    }
    script->rawText = script->formattedText();
}
