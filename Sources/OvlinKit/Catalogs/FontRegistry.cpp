/*
 * Faces come from two sources, fontconfig's list of installed fonts and font files opened from
 * memory with FreeType, and both are described by the same fontconfig properties. Two process-wide
 * tables keyed by path, one of file bytes and one of Qt font ids, are shared by all registries,
 * each behind its own mutex. Each registry's name map has a separate reader-writer lock.
 * Registration reads the file, describes its faces and hands it to Qt before entering any name, so
 * a name that can be looked up already has its font in Qt's database. rawFont returns to the
 * cached bytes first and asks that database only when they do not serve.
 */
#include "FontRegistry.h"

#include <atomic>

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMutex>
#include <QSet>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fcfreetype.h>
#include <memory>
#include <mutex>

namespace {

// Takes the first value when a property has several. The pattern owns the characters, so they are
// copied into the QString before the pattern is destroyed.
QString stringOf(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

// A missing number reads as 0, which for FC_INDEX means the first face of the file.
int integerOf(FcPattern* pattern, const char* object)
{
    int value = 0;
    return FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : 0;
}

// A face as fontconfig describes it; nothing when it has no PostScript name.
std::optional<FontRegistry::Face> faceOf(FcPattern* pattern)
{
    FontRegistry::Face face;
    face.postScriptName = stringOf(pattern, FC_POSTSCRIPT_NAME);
    if (face.postScriptName.isEmpty())
        return std::nullopt;
    face.family = stringOf(pattern, FC_FAMILY);
    face.styleName = stringOf(pattern, FC_STYLE);
    face.filePath = stringOf(pattern, FC_FILE);
    face.faceIndex = integerOf(pattern, FC_INDEX);
    return face;
}

// Destroying the set also destroys the patterns in it, so installedFaces must not free them one by
// one.
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

QList<FontRegistry::Face> installedFaces()
{
    // A pattern without properties matches every font; the object set limits what is returned
    // about each. The list of names needs a null pointer as its end mark, and the cast ensures a
    // pointer is passed through the variadic call.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_POSTSCRIPT_NAME, FC_FAMILY, FC_STYLE, FC_FILE,
                                            FC_INDEX, static_cast<char*>(nullptr));
    const FontSet set(FcFontList(nullptr, pattern, objects));
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    QList<FontRegistry::Face> faces;
    if (!set)
        return faces;
    for (int i = 0; i < set->nfont; ++i) {
        if (auto face = faceOf(set->fonts[i]))
            faces.append(*face);
    }
    return faces;
}

// The faces of a font file whose bytes are in memory, described by fontconfig as it describes an
// installed file, `path` given as their file. Reading the bytes from memory means a registered
// file is read from disk once, by fontFileData(), whoever looks at it after that.
QList<FontRegistry::Face> facesIn(const QByteArray& data, const QString& path)
{
    QList<FontRegistry::Face> faces;
    FT_Library library = nullptr;
    if (data.isEmpty() || FT_Init_FreeType(&library) != 0)
        return faces;
    const auto* bytes = reinterpret_cast<const FT_Byte*>(data.constData());
    const QByteArray nativePath = QFile::encodeName(path);
    // The real count is known only once a face is open, so the loop starts with one and corrects
    // itself. For a collection of 4, opening index 0 raises the count to 4 and indexes 1 to 3
    // follow.
    FT_Long faceCount = 1;
    for (FT_Long index = 0; index < faceCount; ++index) {
        FT_Face face = nullptr;
        // Failure at index 0 means the bytes are no font and the list stays empty; failure later
        // keeps the faces found so far. FreeType does not copy the bytes, so data must stay alive
        // while a face is open.
        if (FT_New_Memory_Face(library, bytes, FT_Long(data.size()), index, &face) != 0)
            break;
        faceCount = face->num_faces;
        if (FcPattern* pattern = FcFreeTypeQueryFace(face, reinterpret_cast<const FcChar8*>(nativePath.constData()),
                                                     unsigned(index), nullptr)) {
            if (auto described = faceOf(pattern))
                faces.append(*described);
            FcPatternDestroy(pattern);
        }
        // Each face is closed before the library that made it is shut down.
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return faces;
}

// Atomic because fontDatabaseGeneration() reads it without taking the mutex that guards the
// additions.
std::atomic<quint64> databaseGeneration{0};

// Qt's font database is process-wide: each file is handed to it once, whichever registry asks,
// as the bytes already read. Returns Qt's id for the file, or -1 when Qt refused it.
int addToQtFontDatabase(const QString& path, const QByteArray& data)
{
    static QMutex mutex;
    static QHash<QString, int> idsByPath;
    // Held across the call to Qt as well, so two threads registering the same path cannot both add
    // it.
    const QMutexLocker locker(&mutex);
    const auto known = idsByPath.constFind(path);
    if (known != idsByPath.cend())
        return *known;
    const int id = QFontDatabase::addApplicationFontFromData(data);
    // A refusal is not remembered, so a later registration of the path asks Qt again.
    if (id >= 0) {
        idsByPath.insert(path, id);
        ++databaseGeneration;
    }
    return id;
}

// The contents of font files, each read once for the rest of the process: registration, Qt's
// font database and QRawFont all share these bytes.
struct FontFiles {
    QMutex mutex;
    QHash<QString, QByteArray> dataByPath;

    static FontFiles& shared()
    {
        static FontFiles files;
        return files;
    }
};

QByteArray fontFileData(const QString& path)
{
    FontFiles& files = FontFiles::shared();
    // Held while reading from disk, so a second thread wanting the same file waits and then finds
    // it cached. Threads wanting other files wait too.
    const QMutexLocker locker(&files.mutex);
    auto cached = files.dataByPath.constFind(path);
    if (cached != files.dataByPath.cend())
        return *cached;
    QFile file(path);
    // A failed open is not cached, and the next call tries the disk again.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    files.dataByPath.insert(path, data);
    return data;
}

// A file that holds no usable font is not kept: it may be put right and registered again.
void forgetFontFileData(const QString& path)
{
    FontFiles& files = FontFiles::shared();
    const QMutexLocker locker(&files.mutex);
    files.dataByPath.remove(path);
}

QString keyOf(const QString& postScriptName)
{
    return postScriptName.toLower();
}

}

FontRegistry::FontRegistry(InstalledFonts installed)
{
    if (installed == InstalledFonts::exclude)
        return;
    // No lock is needed here, as no other thread can reach the registry before its constructor
    // ends.
    for (const Face& face : installedFaces())
        insert(keyOf(face.postScriptName), face);
}

quint64 FontRegistry::fontDatabaseGeneration()
{
    return databaseGeneration.load();
}

FontRegistry& FontRegistry::shared()
{
    // Built on the first call, which is when the installed fonts are listed and the time for that
    // is spent.
    static FontRegistry registry(InstalledFonts::include);
    return registry;
}

// The first entry for a key wins, so an installed face is not displaced by a file registered later
// under the same name.
void FontRegistry::insert(const QString& key, const Face& face)
{
    if (!m_faces.contains(key))
        m_faces.insert(key, face);
}

bool FontRegistry::contains(const QString& postScriptName) const
{
    const std::shared_lock lock(m_mutex);
    return m_faces.contains(keyOf(postScriptName));
}

std::optional<FontRegistry::Face> FontRegistry::face(const QString& postScriptName) const
{
    const std::shared_lock lock(m_mutex);
    const auto found = m_faces.constFind(keyOf(postScriptName));
    if (found == m_faces.cend())
        return std::nullopt;
    return *found;
}

QList<FontRegistry::Face> FontRegistry::faces() const
{
    const std::shared_lock lock(m_mutex);
    QList<Face> result;
    QSet<QString> seen;
    for (const Face& face : m_faces) {
        // A face entered under a second name through knownAs sits in the map twice with the same
        // path and PostScript name. This identity reduces it to one result.
        const QString identity = face.filePath + QLatin1Char('#') + face.postScriptName;
        if (!seen.contains(identity)) {
            seen.insert(identity);
            result.append(face);
        }
    }
    return result;
}

FontRegistry::Registration FontRegistry::registerFontFile(const QString& path, const QString& knownAs)
{
    Registration registration;
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        registration.errorDescription = QStringLiteral("The font file could not be read.");
        return registration;
    }

    // The absolute path keys both process-wide tables, so a file named by different relative paths
    // from different folders is still read and added once.
    const QString absolutePath = info.absoluteFilePath();
    const QByteArray data = fontFileData(absolutePath);
    const QList<Face> found = facesIn(data, absolutePath);
    if (found.isEmpty()) {
        forgetFontFileData(absolutePath);
        registration.errorDescription = QStringLiteral("The file holds no font that can be read.");
        return registration;
    }
    if (addToQtFontDatabase(absolutePath, data) < 0) {
        registration.errorDescription = QStringLiteral("The font database refused the file.");
        return registration;
    }

    // Locked only now, so reading and parsing a file does not hold up lookups in other threads.
    const std::unique_lock lock(m_mutex);
    for (const Face& face : found) {
        // Every name in the file is reported, even one whose earlier entry is kept by insert.
        registration.postScriptNames.append(face.postScriptName);
        insert(keyOf(face.postScriptName), face);
    }
    // With several faces in the file there would be no telling which one the caller's name means,
    // so the extra name is entered only for a single face.
    if (!knownAs.isEmpty() && found.size() == 1)
        insert(keyOf(knownAs), found.first());
    return registration;
}

std::optional<QFont> FontRegistry::font(const QString& postScriptName) const
{
    // face() takes the lock and returns a copy, so this method must not hold the lock itself.
    const std::optional<Face> found = face(postScriptName);
    if (!found)
        return std::nullopt;
    QFont font(found->family);
    if (!found->styleName.isEmpty())
        font.setStyleName(found->styleName);
    return font;
}

QRawFont FontRegistry::rawFont(const QString& postScriptName, qreal pixelSize,
                               QFont::HintingPreference hinting) const
{
    const std::optional<Face> found = face(postScriptName);
    if (!found)
        return {};
    // QRawFont loads the first face of the data it is given, so only index 0 can take this path.
    // Missing or unusable bytes fall through to the database below.
    if (found->faceIndex == 0) {
        const QByteArray data = fontFileData(found->filePath);
        if (!data.isEmpty()) {
            QRawFont raw(data, pixelSize, hinting);
            if (raw.isValid())
                return raw;
        }
    }
    // A later face of a collection: let Qt's font database pick it by family and style.
    std::optional<QFont> selecting = font(postScriptName);
    // QFont takes whole pixels of at least 1, while QRawFont accepts fractions. A size of 12.6
    // selects the face at 13 and is set back to 12.6 afterwards; 0.3 would round to 0 and is
    // raised to 1 for the selection.
    selecting->setPixelSize(qMax(1, qRound(pixelSize)));
    selecting->setHintingPreference(hinting);
    QRawFont raw = QRawFont::fromFont(*selecting);
    if (raw.isValid())
        raw.setPixelSize(pixelSize);
    return raw;
}
