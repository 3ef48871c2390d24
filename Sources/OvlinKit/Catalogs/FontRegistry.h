#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QString>
#include <optional>
#include <shared_mutex>

// The process's faces by PostScript name. Qt selects fonts by family and style only, while
// projects name faces by PostScript name, so this registry keeps the mapping: it is fed by
// fontconfig with the fonts installed on the machine (read once, when the registry is made) and
// by font files registered at run time, which it also hands to Qt's font database so that QFont
// finds them. Renderers and text layout ask it for a QFont or QRawFont of a PostScript name.
//
// Names match ignoring letter case. Every member may be called from any thread; font() and
// rawFont() need a QGuiApplication, as every use of fonts in Qt does.
class FontRegistry {
public:
    struct Face {
        QString postScriptName; // as the font file spells it
        QString family;         // the family and style under which Qt's font database knows it
        QString styleName;
        QString filePath;
        int faceIndex = 0;      // index of the face within its file (collections)

        bool operator==(const Face&) const = default;
    };

    struct Registration {
        // Empty when the file was registered; otherwise one sentence saying why not.
        QString errorDescription;
        // The PostScript names of the faces the file holds.
        QStringList postScriptNames;

        bool succeeded() const { return errorDescription.isEmpty(); }
    };

    enum class InstalledFonts { include, exclude };

    // A registry of the installed fonts (include) or an empty one (exclude; for tests).
    explicit FontRegistry(InstalledFonts installed = InstalledFonts::include);
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    // The registry of this process, the one the framework's font resolution uses.
    static FontRegistry& shared();

    // Grows each time a font file joins Qt's process-wide font database, so that what was
    // learnt from the database before (a family's faces) can tell it may be out of date.
    static quint64 fontDatabaseGeneration();

    bool contains(const QString& postScriptName) const;
    std::optional<Face> face(const QString& postScriptName) const;
    // Every face once, in no particular order.
    QList<Face> faces() const;

    // Makes every face of a font file available for the rest of the process. A face whose name
    // is already taken keeps its earlier entry. `knownAs`, when given, is the name the caller
    // knows the file's face by: when the file holds a single face under another name and
    // `knownAs` is free, the face is found under both names.
    Registration registerFontFile(const QString& path, const QString& knownAs = {});

    // A font that selects the face (family and style name set; no size). Absent for a name the
    // registry does not hold.
    std::optional<QFont> font(const QString& postScriptName) const;
    // The face itself at a pixel size. Invalid for a name the registry does not hold.
    QRawFont rawFont(const QString& postScriptName, qreal pixelSize,
                     QFont::HintingPreference hinting = QFont::PreferNoHinting) const;

private:
    void insert(const QString& key, const Face& face); // caller holds the lock

    mutable std::shared_mutex m_mutex;
    QHash<QString, Face> m_faces; // by lower-cased name
};
