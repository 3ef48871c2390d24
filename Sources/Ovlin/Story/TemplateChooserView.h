#pragma once

#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

#include "Catalogs/ComicPageTemplate.h"
#include "Model/ComicPage.h"

class QLabel;
class QLineEdit;
class QListWidget;

class QPushButton;
class QScrollArea;
class QStackedWidget;
class TemplateCardGrid;
class TemplateThumbnailCache;

// The sheet in which the user picks a page layout: a sidebar of rows with counts ("All
// Templates", "My Templates", the "Themes" header and the five categories), a search field, and
// the cards of the templates that pass both (TemplateChooserFilter), saved ones first.
//
// It reports choices through its callbacks and never closes itself after one: the presenter's
// callback closes it. "Cancel" (or Escape) closes it and calls nothing. Deleting a saved template
// asks first ("Delete Saved Template?"); only "Delete Template" calls `onDeleteCustom`, once,
// with the template's id. The presenter then hands in the shortened list with
// setCustomTemplates(), which the grid, the badges and the title follow.
class TemplateChooserView : public QDialog {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(ComicPageTemplate)> onChoose;
        std::function<void(const ComicCustomPageTemplate&)> onChooseCustom;
        std::function<void(const QUuid&)> onDeleteCustom;
    };

    TemplateChooserView(QList<ComicCustomPageTemplate> customTemplates, Actions actions, QWidget* parent = nullptr,
                        TemplateThumbnailCache* thumbnails = nullptr);

    const QList<ComicCustomPageTemplate>& customTemplates() const { return m_customTemplates; }
    void setCustomTemplates(const QList<ComicCustomPageTemplate>& customTemplates);

    // The selected sidebar row: "all", "mine" or a category's raw value.
    const QString& categoryID() const { return m_categoryID; }
    void setCategoryID(const QString& id);
    QString searchText() const;
    void setSearchText(const QString& text);
    const std::optional<ComicCustomPageTemplate>& templatePendingDeletion() const { return m_pendingDeletion; }
    // What a saved card's "Delete Template" does: asks for confirmation over the chooser.
    void requestDeletion(const ComicCustomPageTemplate& savedTemplate);

    QString navigationTitle() const;
    bool showsEmptyState() const;
    QListWidget* sidebar() const { return m_sidebar; }
    QLineEdit* searchField() const { return m_search; }
    TemplateCardGrid* grid() const { return m_grid; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The confirmation while it is shown.
    QMessageBox* deleteConfirmation() const { return m_confirmation; }

private:
    QWidget* makeSidebar();
    QWidget* makeDetail(TemplateThumbnailCache* thumbnails);
    QWidget* makeEmptyState();
    void updateSidebar();
    void updateDetail();
    void updateVisibleCards();
    void confirmationFinished(bool deleteConfirmed);

    QList<ComicCustomPageTemplate> m_customTemplates;
    Actions m_actions;
    QString m_categoryID;
    std::optional<ComicCustomPageTemplate> m_pendingDeletion;

    QListWidget* m_sidebar = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_title = nullptr;
    QStackedWidget* m_content = nullptr;
    QScrollArea* m_scroll = nullptr;
    TemplateCardGrid* m_grid = nullptr;
    QPointer<QMessageBox> m_confirmation;
};
