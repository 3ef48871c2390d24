#include <QSettings>

#include "Model/ComicPage.h"
#include "Ovlin/Support/OvlinAppFixture.h"
#include "Story/SettingsCustomTemplateLibrary.h"

namespace {

using ApplicationTemplateLibrary = OvlinAppTest;

// The application keeps one library over its own settings, so a save from any window reaches
// the settings every later library reads.
TEST_F(ApplicationTemplateLibrary, KeepsOneLibraryOverTheApplicationSettings)
{
    QSettings().remove(SettingsCustomTemplateLibrary::storageKey);
    CustomTemplateLibrary& library = ovlin().customTemplateLibrary();
    EXPECT_EQ(&library, &ovlin().customTemplateLibrary());

    const ComicCustomPageTemplate saved = library.save(QStringLiteral("Cover"), ComicPage::blank(1));
    QSettings settings;
    SettingsCustomTemplateLibrary later(settings);
    ASSERT_FALSE(later.templates().isEmpty());
    EXPECT_EQ(later.templates().first(), saved);
    QSettings().remove(SettingsCustomTemplateLibrary::storageKey);
}

} // namespace
