#include "OvlinApp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QStyle>
#include <QThreadPool>
#include <QTimer>
#include <QtDebug>
#include <algorithm>

#include "Document/ComicFontCatalog.h"
#include "Document/CompanyComicAssetLoader.h"
#include "App/DocumentPrompts.h"
#include "Design/FileDialogs.h"
#include "App/OvlinAppDelegate.h"
#include "Document/OvlinDocument.h"
#include "App/OvlinMainWindow.h"
#include "App/RecentDocuments.h"
#include "Catalogs/ComicResourceLocator.h"
#include "Story/SettingsCustomTemplateLibrary.h"
#include "Catalogs/FontRegistry.h"
#include "Export/ComicImageDecoder.h"
#include "Model/ComicProjectPackage.h"
#include "Workspace/WorkspaceController.h"

namespace {

// What Open reads for a path the user chose, and the package (if any) the document saves to.
struct OpenTarget {
    QString readPath;
    QString packagePath; // empty for a bare JSON project: Save then asks for a package
};

OpenTarget openTarget(const QString& path)
{
    const QFileInfo chosen(path);
    const QString absolute = chosen.absoluteFilePath();
    // The document inside a package opens the package.
    if (chosen.fileName() == ComicProjectPackage::documentFileName
        && chosen.absolutePath().endsWith(ovlinPackageExtension, Qt::CaseInsensitive))
        return {chosen.absolutePath(), chosen.absolutePath()};
    if (chosen.isDir())
        return {absolute, absolute};
    return {absolute, QString()};
}

// Two paths name the same package when they resolve to the same folder.
bool isSamePackage(const QString& a, const QString& b)
{
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return a == b || (!canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath());
}

}

OvlinApp::LaunchOptions OvlinApp::launchOptions(const QStringList& arguments)
{
    LaunchOptions options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].startsWith(u'-'))
            options.files.append(arguments[i]);
    }
    return options;
}

std::unique_ptr<OvlinApp> OvlinApp::start(QApplication& application, const LaunchOptions& options)
{
    application.setApplicationName(QStringLiteral("Ovlin"));
    application.setApplicationDisplayName(QStringLiteral("Ovlin"));
    application.setOrganizationName(QStringLiteral("Ovlin"));
    application.setDesktopFileName(QStringLiteral("ovlin"));
    // Pictures from outside are decoded under one allocation limit, set before any decoding.
    ComicImageDecoder::installAllocationLimit();
    return std::make_unique<OvlinApp>(options);
}

OvlinApp::OvlinApp(const LaunchOptions& options)
    : m_initialFiles(options.files),
      m_settings(std::make_unique<QSettings>()),
      m_customTemplates(std::make_unique<SettingsCustomTemplateLibrary>(*m_settings))
{
    // Fonts, library assets and icons all read the one resources folder.
    CompanyComicAssetLoader::setResourcesDirectory(options.resourcesDirectory);
    registerFonts(options);
    setApplicationIcon();
    // An untitled window's file dialogs start beside the project opened or saved last.
    FileDialogStarts::shared().setLastProject([] { return RecentDocuments::shared().paths().value(0); });
    m_delegate = new OvlinAppDelegate([this] { openInitialDocuments(); }, this);
}

OvlinApp::~OvlinApp()
{
    // Each window stops its exports and printouts and waits for them as it goes. What else still
    // runs on the pool (a picture decoding, a project being read) ends before the application
    // object goes, with the fonts that pool work draws with.
    for (const QPointer<OvlinMainWindow>& window : std::as_const(m_windows))
        delete window.data();
    QThreadPool::globalInstance()->waitForDone();
}

CustomTemplateLibrary& OvlinApp::customTemplateLibrary() const
{
    return *m_customTemplates;
}

void OvlinApp::registerFonts(const LaunchOptions& options)
{
    const QString resources = ComicResourceLocator::resourcesDirectory();
    FontRegistry& registry = options.fontRegistry ? *options.fontRegistry : FontRegistry::shared();
    // A font that stays unavailable is only logged: the launch goes on, and the font falls back
    // wherever it is used.
    m_fontMessages = ComicFontCatalog::registerBundledFonts(resources, registry);
    for (const QString& message : std::as_const(m_fontMessages))
        qWarning("%s", qUtf8Printable(QStringLiteral("Ovlin font registration: ") + message));
}

void OvlinApp::setApplicationIcon()
{
    const QString resources = ComicResourceLocator::resourcesDirectory();
    // The installed theme's icon first, so that the windows match the desktop's launcher.
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("ovlin"), QIcon(QDir(resources).filePath(QStringLiteral("ovlin.svg")))));
}

void OvlinApp::openInitialDocuments()
{
    if (m_initialFiles.isEmpty()) {
        newDocument();
        return;
    }
    for (const QString& path : std::as_const(m_initialFiles))
        openDocument(path);
    quitIfNothingOpened();
}

void OvlinApp::showOpenError(QWidget* dialogParent, const QString& message)
{
    if (dialogParent) {
        DocumentPrompts::showError(dialogParent, message);
        return;
    }
    // A message without a window (a file from the command line): the launch may end once it
    // has been read.
    ++m_windowlessMessages;
    DocumentPrompts::showError(nullptr, message, [self = QPointer<OvlinApp>(this)] {
        if (!self)
            return;
        --self->m_windowlessMessages;
        self->quitIfNothingOpened();
    });
}

void OvlinApp::quitIfNothingOpened()
{
    // Files were asked for and none opened: the messages said why, and there is nothing to show.
    if (m_windowlessMessages == 0 && windows().isEmpty())
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

QList<OvlinMainWindow*> OvlinApp::windows() const
{
    QList<OvlinMainWindow*> open;
    for (const QPointer<OvlinMainWindow>& window : m_windows) {
        // A closed window waits for its deletion hidden; it is no longer open.
        if (window && window->isVisible())
            open.append(window.data());
    }
    return open;
}

OvlinMainWindow* OvlinApp::newDocument()
{
    auto* document = new OvlinDocument;
    document->setDisplayName(untitledName());
    return showWindow(document, true);
}

QString OvlinApp::untitledName() const
{
    // "Untitled", then "Untitled 2", "Untitled 3"…: the lowest number no open untitled window uses.
    QSet<QString> taken;
    for (OvlinMainWindow* window : windows()) {
        if (!window->document()->hasFile())
            taken.insert(window->document()->displayName());
    }
    const QString base = OvlinDocument::tr("Untitled");
    if (!taken.contains(base))
        return base;
    for (int number = 2;; ++number) {
        const QString name = base + QLatin1Char(' ') + QString::number(number);
        if (!taken.contains(name))
            return name;
    }
}

void OvlinApp::placeOnScreen(QWidget* window, const QWidget* requester)
{
    // A new window opens a little below and right of the window that asked for it, and wholly on
    // that window's screen, its title bar included. It keeps its size: one larger than the
    // screen starts at the screen's top left corner.
    QScreen* screen = requester ? requester->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QRect available = screen->availableGeometry().adjusted(0, titleBar, 0, 0);
    const QSize size = window->size();
    QPoint topLeft = requester ? requester->geometry().topLeft() + QPoint(cascadeOffset, cascadeOffset)
                               : available.center() - QPoint(size.width() / 2, size.height() / 2);
    topLeft.setX(std::max(available.left(), std::min(topLeft.x(), available.right() + 1 - size.width())));
    topLeft.setY(std::max(available.top(), std::min(topLeft.y(), available.bottom() + 1 - size.height())));
    window->move(topLeft);
}

OvlinMainWindow* OvlinApp::openDocument(const QString& path, QWidget* dialogParent)
{
    const OpenTarget target = openTarget(path);
    if (OvlinMainWindow* open = windowOfPackage(target.packagePath)) {
        open->raise();
        open->activateWindow();
        return open;
    }
    // The window shows at once and fills in as the project is read on a worker thread.
    auto* document = OvlinDocument::open(target.readPath, target.packagePath);
    if (target.packagePath.isEmpty())
        document->setDisplayName(QFileInfo(target.readPath).completeBaseName());
    OvlinMainWindow* window = showWindow(document, false);
    const QPointer<QWidget> parent(dialogParent);
    connect(document, &OvlinDocument::opened, this, [packagePath = target.packagePath] {
        if (!packagePath.isEmpty())
            RecentDocuments::shared().add(packagePath);
    });
    connect(document, &OvlinDocument::openFailed, window,
            [this, window, parent, readPath = target.readPath](const QString& message) {
                // A project that does not open leaves no window behind. The message shows first,
                // so that closing the window is never the end of the launch before it is read.
                showOpenError(parent, message);
                RecentDocuments::shared().remove(readPath);
                window->close();
            });
    return window;
}

OvlinMainWindow* OvlinApp::windowOfPackage(const QString& packagePath) const
{
    if (packagePath.isEmpty())
        return nullptr;
    for (OvlinMainWindow* window : windows()) {
        if (window->document()->hasFile() && isSamePackage(window->document()->filePath(), packagePath))
            return window;
    }
    return nullptr;
}

void OvlinApp::openRecentDocument(const QString& path, OvlinMainWindow* window)
{
    // The list comes from the settings file: only absolute paths are opened.
    if (QDir::isAbsolutePath(path))
        openDocument(path, window);
    else
        RecentDocuments::shared().remove(path);
}

void OvlinApp::quit()
{
    m_quitting = true;
    closeNextWindowForQuit();
}

void OvlinApp::closeNextWindowForQuit()
{
    if (!m_quitting)
        return;
    const QList<OvlinMainWindow*> open = windows();
    if (open.isEmpty()) {
        m_quitting = false;
        QCoreApplication::quit();
        return;
    }
    // A window that shows a dialog comes to the front and is closed once its dialogs have
    // ended; the quit goes on when it is destroyed, or stops when its close is called off.
    OvlinMainWindow* next = open.first();
    if (next->isShowingDialog()) {
        next->closeAfterDialogs();
        return;
    }
    // The window asks its own question; it goes away now (the next one follows at once), after
    // its save (the next one follows when it is destroyed), or calls the quit off.
    if (next->close())
        QTimer::singleShot(0, this, &OvlinApp::closeNextWindowForQuit);
}

void OvlinApp::openChosenDocument(OvlinMainWindow* window)
{
    const QString projectPath = window ? window->document()->filePath() : QString();
    FileDialogs::openProject(window, projectPath, [this, window](const QString& path) {
        if (!path.isEmpty())
            openDocument(path, window);
    });
}

OvlinMainWindow* OvlinApp::showWindow(OvlinDocument* document, bool offersInitialTemplateChooser)
{
    auto* window = new OvlinMainWindow(document, offersInitialTemplateChooser);
    // Every window lists and saves into the one library of the application.
    window->workspaceController()->pages().setCustomTemplateLibrary(m_customTemplates.get());
    connect(window, &OvlinMainWindow::newDocumentRequested, this, &OvlinApp::newDocument);
    connect(window, &OvlinMainWindow::openDocumentRequested, this,
            [this, window] { openChosenDocument(window); });
    connect(window, &OvlinMainWindow::openRecentRequested, this,
            [this, window](const QString& path) { openRecentDocument(path, window); });
    connect(window, &OvlinMainWindow::documentSaved, &RecentDocuments::shared(), &RecentDocuments::add);
    connect(window, &OvlinMainWindow::quitRequested, this, &OvlinApp::quit);
    connect(window, &OvlinMainWindow::closeCancelled, this, [this] { m_quitting = false; });
    connect(window, &QObject::destroyed, this, [this] {
        if (m_quitting)
            QTimer::singleShot(0, this, &OvlinApp::closeNextWindowForQuit);
    });
    m_windows.removeAll(nullptr);
    const QList<OvlinMainWindow*> open = windows();
    auto* active = qobject_cast<OvlinMainWindow*>(QApplication::activeWindow());
    const QWidget* requester = active && open.contains(active) ? active : (open.isEmpty() ? nullptr : open.last());
    placeOnScreen(window, requester);
    m_windows.append(window);
    window->show();
    emit windowOpened(window);
    return window;
}
