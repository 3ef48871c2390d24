#include "ComicPageTemplate.h"

ComicPage makePage(ComicPageTemplate, qint64 number, double width, double height)
{
    ComicPage page = ComicPage::blank(number);
    page.width = width;
    page.height = height;
    return page;
}
