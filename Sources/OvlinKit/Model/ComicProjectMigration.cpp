#include "ComicProject.h"

// Documents of format version 1 and lower lack the fields that later versions added; the
// migration gives them the values a new project or element would have had. It only ever fills
// absent fields, so it can run on every read and every write.

void ComicElement::normalizeAdvancedDefaults()
{
    if (!isPinned)
        isPinned = false;
    if (!blendMode)
        blendMode = ComicBlendMode::normal;
    if (!balloonBubbleCount)
        balloonBubbleCount = 1;
    if (!clipsToPanel)
        clipsToPanel = false;
    if (!letteringMode)
        letteringMode = ComicLetteringMode::block;
    if (!letteringWarp)
        letteringWarp = 0;
    if (!glyphTiltDegrees)
        glyphTiltDegrees = 0;
    if (!shapeOperation)
        shapeOperation = ComicShapeOperation::none;
    if (!strokeStyle)
        strokeStyle = ComicStrokeStyle::clean;
    // The one tail an older balloon showed becomes a stored tail list; the single-tail fields
    // stay as they are. A present list, even an empty one, is the balloon's own choice.
    if (kind == ComicElementKind::balloon && !balloonTails)
        balloonTails = effectiveBalloonTails();
}

void ComicProject::migrateToCurrentFormat()
{
    if (formatVersion > 1)
        return;
    if (!documentSettings)
        documentSettings = ComicDocumentSettings();
    if (!masterPages)
        masterPages = QList<ComicMasterPage>();
    if (!styles)
        styles = ComicElementStyle::builtInStyles();
    // Master page elements are left as they were written.
    for (ComicPage& page : pages) {
        if (!page.bleed)
            page.bleed = 0;
        if (!page.safeAreaInset)
            page.safeAreaInset = 18;
        for (ComicElement& element : page.elements.forWriting())
            element.normalizeAdvancedDefaults();
    }
    formatVersion = currentFormatVersion;
}
