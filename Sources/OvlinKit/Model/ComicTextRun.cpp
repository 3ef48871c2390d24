/*
 * Reads and sets an element's bold, italic and strikethrough traits through a single text run. The
 * getters look at the first run and answer false when there is none. The setter builds one run and
 * puts it in place of the whole list, so later runs are dropped.
 */
#include "ComicElement.h"

#include "ComicEnvironment.h"

namespace {
bool& flagOf(ComicTextRun& run, ComicTextTrait trait)
{
    switch (trait) {
    case ComicTextTrait::bold:
        return run.isBold;
    case ComicTextTrait::italic:
        return run.isItalic;
    case ComicTextTrait::strikethrough:
        break;
    }
    return run.isStrikethrough;
}

// The first run styles the whole text; later runs are never read.
const ComicTextRun* leadingRun(const ComicElement& element)
{
    if (!element.textRuns || element.textRuns->isEmpty())
        return nullptr;
    return &element.textRuns->first();
}
}

bool ComicElement::isTextBold() const
{
    const ComicTextRun* run = leadingRun(*this);
    return run && run->isBold;
}

bool ComicElement::isTextItalic() const
{
    const ComicTextRun* run = leadingRun(*this);
    return run && run->isItalic;
}

bool ComicElement::isTextStrikethrough() const
{
    const ComicTextRun* run = leadingRun(*this);
    return run && run->isStrikethrough;
}

void ComicElement::setTextTrait(ComicTextTrait trait, bool enabled)
{
    ComicTextRun run;
    if (const ComicTextRun* first = leadingRun(*this)) {
        // Copying keeps the run's id, fill, font and other traits.
        run = *first;
    } else {
        run.id = ComicIdentifiers::make();
    }
    // A copied run may carry a range from an earlier text, so it is set anew.
    run.rangeLocation = 0;
    run.rangeLength = text.size(); // UTF-16 code units
    flagOf(run, trait) = enabled;
    textRuns = QList<ComicTextRun>{run};
}
