#include "OvlinApp.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QtDebug>

#include "App/ComicFontCatalog.h"
#include "App/CompanyComicAssetLoader.h"
#include "App/OvlinAppDelegate.h"
#include "App/OvlinDocument.h"
#include "App/OvlinMainWindow.h"
#include "Catalogs/ComicResourceLocator.h"
#include "Catalogs/FontRegistry.h"
#include "Export/ComicImageDecoder.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"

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

OvlinApp::OvlinApp(const LaunchOptions& options) : m_initialFiles(options.files)
{
    CompanyComicAssetLoader::setResourcesDirectory(options.resourcesDirectory);
    registerFonts(options);
    m_delegate = new OvlinAppDelegate([this] { openInitialDocuments(); }, this);
}

OvlinApp::~OvlinApp()
{
    for (const QPointer<OvlinMainWindow>& window : std::as_const(m_windows))
        delete window.data();
}

void OvlinApp::registerFonts(const LaunchOptions& options)
{
    const QString resources = options.resourcesDirectory.isEmpty()
                                  ? ComicResourceLocator::resourcesDirectory()
                                  : options.resourcesDirectory;
    FontRegistry& registry = options.fontRegistry ? *options.fontRegistry : FontRegistry::shared();
    // A font that stays unavailable is only logged: the launch goes on, and the font falls back
    // wherever it is used.
    m_fontMessages = ComicFontCatalog::registerBundledFonts(resources, registry);
    for (const QString& message : std::as_const(m_fontMessages))
        qWarning("%s", qUtf8Printable(QStringLiteral("Ovlin font registration: ") + message));
}

void OvlinApp::openInitialDocuments()
{
    for (const QString& path : std::as_const(m_initialFiles))
        openDocument(path);
    if (windows().isEmpty())
        newDocument();
}

QList<OvlinMainWindow*> OvlinApp::windows() const
{
    QList<OvlinMainWindow*> open;
    for (const QPointer<OvlinMainWindow>& window : m_windows) {
        if (window)
            open.append(window.data());
    }
    return open;
}

OvlinMainWindow* OvlinApp::newDocument()
{
    return showWindow(new OvlinDocument, true);
}

OvlinMainWindow* OvlinApp::openDocument(const QString& path)
{
    try {
        const ComicProject project = ComicProjectPackage::decode(ComicPackageDisk::read(path));
        return showWindow(new OvlinDocument(project, QFileInfo(path).absoluteFilePath()), false);
    } catch (const ComicError& error) {
        QMessageBox::warning(nullptr, QStringLiteral("Ovlin"),
                             tr("“%1” could not be opened. %2")
                                 .arg(QFileInfo(path).fileName(), error.message()));
        return nullptr;
    }
}

OvlinMainWindow* OvlinApp::showWindow(OvlinDocument* document, bool offersInitialTemplateChooser)
{
    auto* window = new OvlinMainWindow(document, offersInitialTemplateChooser);
    connect(window, &OvlinMainWindow::newDocumentRequested, this, &OvlinApp::newDocument);
    m_windows.removeAll(nullptr);
    m_windows.append(window);
    window->show();
    emit windowOpened(window);
    return window;
}
