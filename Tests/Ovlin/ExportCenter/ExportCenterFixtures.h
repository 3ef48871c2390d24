#pragma once

#include <QUuid>

#include "Document/Binding.h"
#include "Model/ComicProject.h"

namespace ExportCenterTest {

// The presenter's side of the binding: the project the sheet reads, which a test may change
// as the window would.
struct ProjectHolder {
    ComicProject project;

    Binding<ComicProject> binding()
    {
        return {[this] { return project; }, [this](const ComicProject& changed) { project = changed; }};
    }
};

// `count` empty pages of the given size in points, without document settings.
inline ComicProject pagesProject(int count, double width = 612, double height = 792)
{
    ComicProject project;
    project.id = QUuid::createUuid();
    project.title = QStringLiteral("Night Market");
    for (int number = 1; number <= count; ++number) {
        ComicPage page = ComicPage::blank(number);
        page.id = QUuid::createUuid();
        page.width = width;
        page.height = height;
        project.pages.append(page);
    }
    return project;
}

// A panel on the first page, placed on `frame`.
inline ComicElement addPanel(ComicProject& project, CanvasRect frame, ComicElementKind kind = ComicElementKind::panel)
{
    ComicElement element = ComicElement::make(kind, frame.center());
    element.id = QUuid::createUuid();
    element.frame = frame;
    project.pages[0].elements.append(element);
    return element;
}

}
