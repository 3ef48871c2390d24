#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

class CustomTemplateLibrary;
class FontRegistry;
class OvlinAppDelegate;
class OvlinDocument;
class OvlinMainWindow;
class QApplication;
class QSettings;
class SettingsCustomTemplateLibrary;
class QWidget;

// The application: registers the shipped fonts, creates the delegate, and keeps one main window
// per open document. The program entry and the widget tests start it the same way, through
// start().
class OvlinApp : public QObject {
    Q_OBJECT

public:
    struct LaunchOptions {
        QStringList files;          // project packages to open instead of a new document
        QString resourcesDirectory; // empty: the resources next to the executable
        FontRegistry* fontRegistry = nullptr; // nothing: the process's registry
    };

    // The files named on the command line (every argument after the program's name that is not
    // an option).
    static LaunchOptions launchOptions(const QStringList& arguments);

    // Names the application and launches Ovlin: fonts first, then the delegate, whose queued
    // after-launch step opens the first windows once the event loop runs.
    static std::unique_ptr<OvlinApp> start(QApplication& application, const LaunchOptions& options);

    explicit OvlinApp(const LaunchOptions& options);
    // Closes what is still open and returns once the thread pool is idle: the application object
    // must outlive Ovlin, since the pool's work draws with its fonts.
    ~OvlinApp() override;

    OvlinAppDelegate& delegate() const { return *m_delegate; }
    // The problems met while registering the fonts at launch (each was logged).
    const QStringList& fontRegistrationMessages() const { return m_fontMessages; }

    // The user's saved page templates, one library over the application's settings for every
    // window, so that no window's save overwrites another's.
    CustomTemplateLibrary& customTemplateLibrary() const;

    // The open main windows (shown and not closed), oldest first.
    QList<OvlinMainWindow*> windows() const;

    // Opens a window on a new, untitled document.
    OvlinMainWindow* newDocument();
    // Opens a window on the project at `path`: a ".ovlin" package folder, the "document.json"
    // inside one (the package opens) or a bare JSON project (which has no package until Save
    // As). The window shows at once, loading (OvlinDocument::open()): it shows the first page
    // as soon as that is read and takes edits once the whole project is in. When the project
    // does not open, the window closes and the error's sentence is shown (window-modal on
    // `dialogParent` when given).
    OvlinMainWindow* openDocument(const QString& path, QWidget* dialogParent = nullptr);

    // File > Quit: closes the windows one by one, each asking about unsaved changes; a Cancel
    // (or a save that fails) stops the quit with the rest still open. A window that shows a
    // dialog comes to the front, and the quit waits until its dialogs have ended.
    void quit();

signals:
    void windowOpened(OvlinMainWindow* window);

private:
    void registerFonts(const LaunchOptions& options);
    void openInitialDocuments();
    void showOpenError(QWidget* dialogParent, const QString& message);
    void quitIfNothingOpened();
    void openChosenDocument(OvlinMainWindow* window);
    void openRecentDocument(const QString& path, OvlinMainWindow* window);
    void setApplicationIcon();
    // The window showing the package at `packagePath`, if one is open.
    OvlinMainWindow* windowOfPackage(const QString& packagePath) const;
    void closeNextWindowForQuit();
    OvlinMainWindow* showWindow(OvlinDocument* document, bool offersInitialTemplateChooser);
    // The title of a new untitled document, numbered past those of the open untitled windows.
    QString untitledName() const;
    static constexpr int cascadeOffset = 24;
    static void placeOnScreen(QWidget* window, const QWidget* requester);

    QStringList m_initialFiles;
    QStringList m_fontMessages;
    OvlinAppDelegate* m_delegate = nullptr;
    QList<QPointer<OvlinMainWindow>> m_windows;
    bool m_quitting = false;
    // Open failures shown without a window, not yet dismissed.
    int m_windowlessMessages = 0;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<SettingsCustomTemplateLibrary> m_customTemplates;
};
