#include "ComicProject.h"

namespace {
bool removedFromTemplates(const ComicElement& element)
{
    return element.kind == ComicElementKind::image || element.kind == ComicElementKind::sticker;
}
}

ComicElementList ComicProject::masterElements(const ComicPage& page) const
{
    if (!page.masterPageID || !masterPages)
        return {};
    for (const ComicMasterPage& master : *masterPages)
        if (master.id == *page.masterPageID)
            return master.elements;
    return {}; // a dangling link shows nothing
}

ComicCustomPageTemplate ComicCustomPageTemplate::fromPage(QUuid id, const QString& name,
                                                          const ComicPage& page)
{
    ComicCustomPageTemplate result;
    result.id = id;
    result.name = name.trimmed(); // white space and line breaks at both ends
    result.page = page;
    ComicPage& cleaned = result.page;
    cleaned.name = QStringLiteral("Template");
    cleaned.masterPageID.reset();
    cleaned.spreadIdentifier.reset();
    cleaned.elements.removeIf(removedFromTemplates);
    for (ComicElement& element : cleaned.elements.forWriting()) {
        element.imageData.reset();
        // A storage path without image bytes is refused when a project is opened, so a page
        // made from the template must not carry one.
        element.imageStoragePath.reset();
        element.assetIdentifier.reset();
        element.scriptElementID.reset();
    }
    // Last, so that the page, its guides and its elements all get ids no other page has.
    cleaned.regenerateIdentifiers();
    return result;
}

ComicPage ComicCustomPageTemplate::makePage(qint64 number) const
{
    ComicPage made = page;
    made.regenerateIdentifiers();
    made.name = QStringLiteral("Page ") + QString::number(number);
    return made;
}
