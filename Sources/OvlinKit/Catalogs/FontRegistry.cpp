#include "FontRegistry.h"

#include <atomic>

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMutex>
#include <QSet>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <mutex>

namespace {

QString stringOf(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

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

struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

QList<FontRegistry::Face> installedFaces()
{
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

std::atomic<quint64> databaseGeneration{0};

// Qt's font database is process-wide: each file is handed to it once, whichever registry asks.
// Returns Qt's id for the file, or -1 when Qt refused it.
int addToQtFontDatabase(const QString& path)
{
    static QMutex mutex;
    static QHash<QString, int> idsByPath;
    const QMutexLocker locker(&mutex);
    const auto known = idsByPath.constFind(path);
    if (known != idsByPath.cend())
        return *known;
    const int id = QFontDatabase::addApplicationFont(path);
    if (id >= 0) {
        idsByPath.insert(path, id);
        ++databaseGeneration;
    }
    return id;
}

// Font file contents for QRawFont, read once per file.
QByteArray fontFileData(const QString& path)
{
    static QMutex mutex;
    static QHash<QString, QByteArray> dataByPath;
    const QMutexLocker locker(&mutex);
    auto cached = dataByPath.constFind(path);
    if (cached != dataByPath.cend())
        return *cached;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    dataByPath.insert(path, data);
    return data;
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
    for (const Face& face : installedFaces())
        insert(keyOf(face.postScriptName), face);
}

quint64 FontRegistry::fontDatabaseGeneration()
{
    return databaseGeneration.load();
}

FontRegistry& FontRegistry::shared()
{
    static FontRegistry registry(InstalledFonts::include);
    return registry;
}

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

    const QByteArray nativePath = QFile::encodeName(info.absoluteFilePath());
    const FontSet set(FcFontSetCreate());
    FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(nativePath.constData()), -1, nullptr,
                       nullptr, set.get());
    QList<Face> found;
    for (int i = 0; set && i < set->nfont; ++i) {
        if (auto face = faceOf(set->fonts[i]))
            found.append(*face);
    }
    if (found.isEmpty()) {
        registration.errorDescription = QStringLiteral("The file holds no font that can be read.");
        return registration;
    }
    if (addToQtFontDatabase(info.absoluteFilePath()) < 0) {
        registration.errorDescription = QStringLiteral("The font database refused the file.");
        return registration;
    }

    const std::unique_lock lock(m_mutex);
    for (const Face& face : found) {
        registration.postScriptNames.append(face.postScriptName);
        insert(keyOf(face.postScriptName), face);
    }
    if (!knownAs.isEmpty() && found.size() == 1)
        insert(keyOf(knownAs), found.first());
    return registration;
}

std::optional<QFont> FontRegistry::font(const QString& postScriptName) const
{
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
    selecting->setPixelSize(qMax(1, qRound(pixelSize)));
    selecting->setHintingPreference(hinting);
    QRawFont raw = QRawFont::fromFont(*selecting);
    if (raw.isValid())
        raw.setPixelSize(pixelSize);
    return raw;
}
