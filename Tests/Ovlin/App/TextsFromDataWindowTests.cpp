#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>

#include "App/RecentDocuments.h"
#include "Inspector/InspectorView.h"
#include "Model/ComicLocalization.h"
#include "Ovlin/Support/OvlinAppFixture.h"
#include "Ovlin/Support/ToolbarMenus.h"
#include "Panels/ElementStyleCard.h"
#include "Panels/ElementStylePaletteView.h"
#include "Workspace/WorkspaceDefaults.h"
#include "Workspace/WorkspaceToolbar.h"

namespace {

using Item = WorkspaceToolbar::Item;

// A package named with "&" whose page holds only a selected balloon and whose styles start with one named with
// "&"; the recent list and the workspace mode start afresh.
class TextsFromDataWindowTest : public OvlinAppTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QSettings().remove(RecentDocuments::settingsKey);
        QSettings().remove(WorkspaceDefaults::workspaceModeKey);
        OvlinAppTest::SetUp();

        ComicProject project = OvlinDocument::newDocumentProject();
        ComicElementList onlyTheBalloon;
        onlyTheBalloon.append(balloon);
        project.pages.first().elements = onlyTheBalloon;
        ComicElementStyle style = ComicElementStyle::builtInStyles().first();
        style.id = QUuid::createUuid();
        style.name = QStringLiteral("Pen&Ink");
        project.styles = QList<ComicElementStyle>{style};
        mainWindow()->close();
        window = openSavedProject(project, folder.filePath(QStringLiteral("Tom & Jerry.ovlin")));
        ASSERT_NE(window, nullptr);
        // The Guides menu and the inspector belong to the edit mode.
        window->workspaceController()->state().setWorkspaceMode(WorkspaceMode::edit);
        // The style palette shows its cards for a selected element.
        window->workspaceController()->state().setSelectedElementIDs({balloon.id});
        toolbar = window->findChild<WorkspaceToolbar*>();
        ASSERT_NE(toolbar, nullptr);
    }

    void TearDown() override
    {
        ComicLocalization::setLookup({});
        OvlinAppTest::TearDown();
        QSettings().remove(RecentDocuments::settingsKey);
        QSettings().remove(WorkspaceDefaults::workspaceModeKey);
    }

    QAction* layerRow(const QUuid& id) const
    {
        auto* inspector = window->findChild<InspectorView*>();
        if (!inspector)
            return nullptr;
        emit inspector->layerMenu()->aboutToShow();
        for (QAction* row : inspector->layerMenu()->actions()) {
            if (row->data().toUuid() == id)
                return row;
        }
        return nullptr;
    }

    QTemporaryDir folder;
    const ComicElement balloon = ComicElement::make(ComicElementKind::balloon, {200, 200});
    OvlinMainWindow* window = nullptr;
    WorkspaceToolbar* toolbar = nullptr;
};

}

// A name made by the user or by a translation reaches menus and buttons with its "&" doubled, so
// that it shows once and underlines nothing; the items' own mnemonics stay.
TEST_F(TextsFromDataWindowTest, AnAmpersandFromDataShowsAsTyped)
{
    // Rulers off, then on: two steps of the same name, the second undone, so that both undo and
    // redo name it.
    chooseFromToolbarMenu(*toolbar, Item::guides, toolbar->showRulersAction());
    chooseFromToolbarMenu(*toolbar, Item::guides, toolbar->showRulersAction());
    ASSERT_EQ(window->undoStack()->count(), 2);
    window->undoAction()->trigger();
    // Kind names come translated, and a translation may hold "&".
    ComicLocalization::setLookup([](const QString& key) {
        return key == QStringLiteral("Balloon") ? QStringLiteral("Bulle & Co") : key;
    });

    const struct {
        const char* what;
        QAction* action;
        QString text;
        QString shown;
    } rows[] = {
        {"undo", window->undoAction(), "Undo Show Rulers && Guides", "Undo Show Rulers & Guides"},
        {"redo", window->redoAction(), "Redo Show Rulers && Guides", "Redo Show Rulers & Guides"},
        {"recent package", window->openRecentMenu()->actions().value(0), "Tom && Jerry.ovlin", "Tom & Jerry.ovlin"},
        {"layer row", layerRow(balloon.id), "Bulle && Co 1", "Bulle & Co 1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NE(row.action, nullptr);
        EXPECT_EQ(row.action->text(), row.text);
        // What a menu draws: the text without its mnemonic marks.
        EXPECT_EQ(row.action->iconText(), row.shown);
    }

    // A style card paints the name itself; its text must not make "Alt+I" apply the style.
    auto* palette = window->findChild<ElementStylePaletteView*>();
    ASSERT_NE(palette, nullptr);
    ASSERT_FALSE(palette->cards().isEmpty());
    const ElementStyleCard* card = palette->cards().first();
    EXPECT_EQ(card->text(), QStringLiteral("Pen&&Ink"));
    EXPECT_TRUE(card->shortcut().isEmpty()) << card->shortcut().toString().toStdString();

    // Literal labels keep their mnemonics.
    EXPECT_EQ(window->editMenu()->title(), QStringLiteral("&Edit"));
    EXPECT_EQ(window->openRecentMenu()->title(), QStringLiteral("Open &Recent"));
}
