#include "OvlinMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenuBar>
#include <QToolBar>

#include "App/DocumentWindowContent.h"
#include "App/OvlinDocument.h"
#include "Design/OVColors.h"
#include "Design/OVTypography.h"

OvlinMainWindow::OvlinMainWindow(OvlinDocument* document, bool offersInitialTemplateChooser,
                                 QWidget* parent)
    : QMainWindow(parent),
      m_document(document),
      m_offersInitialTemplateChooser(offersInitialTemplateChooser)
{
    m_document->setParent(this);
    setAttribute(Qt::WA_DeleteOnClose);

    // The accent tints selections and default buttons everywhere in the window; every other
    // role keeps following the application's palette.
    QPalette tinted = palette();
    tinted.setColor(QPalette::Highlight, OVColors::accent());
    setPalette(tinted);
    setFont(OVTypography::body());

    buildMenus();
    m_content = makeDocumentWindowContent(*this);
    m_content->setMinimumSize(minimumContentSize);
    setCentralWidget(m_content);
    resize(defaultWindowSize);

    connect(m_document, &OvlinDocument::modifiedChanged, this, &QWidget::setWindowModified);
    connect(m_document, &OvlinDocument::filePathChanged, this, &OvlinMainWindow::updateTitle);
    updateTitle();
    setWindowModified(m_document->isModified());
}

void OvlinMainWindow::setSidebarVisible(bool visible)
{
    if (visible == m_sidebarVisible)
        return;
    m_sidebarVisible = visible;
    updateViewActionTexts();
    emit sidebarVisibilityChanged(visible);
}

void OvlinMainWindow::setToolbarVisible(bool visible)
{
    if (visible == m_toolbarVisible)
        return;
    m_toolbarVisible = visible;
    for (QToolBar* toolBar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        toolBar->setVisible(visible);
    updateViewActionTexts();
}

void OvlinMainWindow::buildMenus()
{
    buildFileMenu();
    m_editMenu = menuBar()->addMenu(tr("&Edit"));
    buildViewMenu();
}

void OvlinMainWindow::buildFileMenu()
{
    m_fileMenu = menuBar()->addMenu(tr("&File"));
    m_newAction = m_fileMenu->addAction(tr("&New"), this, &OvlinMainWindow::newDocumentRequested);
    m_newAction->setShortcut(QKeySequence::New);
    m_fileMenu->addSeparator();
    m_closeAction = m_fileMenu->addAction(tr("&Close"), this, &QWidget::close);
    m_closeAction->setShortcut(QKeySequence::Close);
    m_fileMenu->addSeparator();
    m_quitAction = m_fileMenu->addAction(tr("&Quit"), qApp, &QApplication::closeAllWindows);
    m_quitAction->setShortcut(QKeySequence::Quit);
    m_quitAction->setMenuRole(QAction::QuitRole);
}

void OvlinMainWindow::buildViewMenu()
{
    m_viewMenu = menuBar()->addMenu(tr("&View"));
    m_toggleSidebarAction = m_viewMenu->addAction(QString(), this,
                                                  [this] { setSidebarVisible(!m_sidebarVisible); });
    m_toggleSidebarAction->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    m_toggleToolbarAction = m_viewMenu->addAction(QString(), this,
                                                  [this] { setToolbarVisible(!m_toolbarVisible); });
    updateViewActionTexts();
}

void OvlinMainWindow::updateViewActionTexts()
{
    m_toggleSidebarAction->setText(m_sidebarVisible ? tr("Hide Sidebar") : tr("Show Sidebar"));
    m_toggleToolbarAction->setText(m_toolbarVisible ? tr("Hide Toolbar") : tr("Show Toolbar"));
}

void OvlinMainWindow::updateTitle()
{
    // The application's display name is added by the platform; "[*]" shows the modified mark.
    const QString name = m_document->hasFile()
                             ? QFileInfo(m_document->filePath()).completeBaseName()
                             : tr("Untitled");
    setWindowTitle(name + QStringLiteral("[*]"));
}
