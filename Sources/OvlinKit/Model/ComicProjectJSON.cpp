/*
 * Codes the records of the comic model to and from JSON, driven by one constexpr table per record
 * that pairs member names with pointers to fields. Writing walks a table through writeRecord into
 * a ComicJSONWriter, and reading walks the same table through readRecord, so the two directions
 * cannot disagree about names. A macro turns each table into the functions the header declares,
 * and records nested in other records find their own functions through the ComicJSONCoder
 * specialisations there. The functions at the end code whole documents, element lists and page
 * templates; only decodeDocument adds a version check and migration.
 */
#include "ComicProjectJSON.h"

#include <string_view>
#include <tuple>
#include <type_traits>

namespace {

// One member of a record's JSON object: its name and the field it codes. A std::optional field
// is an optional member; any other field is required.
template <typename Record, typename Field>
struct Member {
    // A view, not a copy: the characters must outlive the table, which the string literals used
    // below do.
    std::string_view name;
    Field Record::*field;

    // Wraps the same characters without copying or converting them, so member names must stay
    // within Latin-1.
    QLatin1StringView key() const { return QLatin1StringView(name.data(), qsizetype(name.size())); }
};

// Deduces both template arguments from the field pointer, so a table row states only the name and
// the field, and each row keeps its field's exact type.
template <typename Record, typename Field>
constexpr Member<Record, Field> member(std::string_view name, Field Record::*field)
{
    return {name, field};
}

// The general case has no Value on purpose: readMember names Value only in the branch that is
// compiled for optional fields.
template <typename T>
struct OptionalTraits : std::false_type { };
// Value is the type inside the optional, which is what ComicJSON::optional has to be asked for.
template <typename T>
struct OptionalTraits<std::optional<T>> : std::true_type {
    using Value = T;
};

// The writer puts members out in table order, so every table must be sorted by name (which also
// rules out a member listed twice).
template <typename Table>
constexpr bool isSortedByName(const Table& table)
{
    // The rows of a table have different types, so they cannot be looped over directly; apply
    // spreads them into a parameter pack, from which only the names are collected.
    return std::apply(
        [](const auto&... m) {
            // A table needs at least one row, because standard C++ has no array of length zero.
            const std::string_view names[] = {m.name...};
            // Each name must be strictly less than the next, so an equal pair fails too: with
            // "id", "id" the test "id" < "id" is false and the result is false. The comparison
            // goes by character code, in which capitals come before small letters.
            for (std::size_t i = 1; i < sizeof...(m); ++i)
                if (!(names[i - 1] < names[i]))
                    return false;
            return true;
        },
        table);
}

// The choice between optional and required is made at compile time from the field's type alone.
// Changing a field from optional to plain therefore makes documents that lack the member
// unreadable.
template <typename Record, typename Field>
void readMember(const QJsonObject& object, Record& record, const Member<Record, Field>& m)
{
    if constexpr (OptionalTraits<Field>::value)
        record.*(m.field) = ComicJSON::optional<typename OptionalTraits<Field>::Value>(object, m.key());
    else
        record.*(m.field) = ComicJSON::required<Field>(object, m.key());
}

// Every field is assigned from the object, so no default of the record's own survives a read.
template <typename Record, typename Table>
Record readRecord(const QJsonValue& value, const Table& table)
{
    // Members are looked up by name from the table, so their order in the text does not matter and
    // names outside the table are never looked at.
    const QJsonObject object = ComicJSON::toObject(value);
    Record record;
    // The fold reads the members in table order. An exception from one of them leaves the function
    // with the half-filled local record discarded, so a caller never receives a partial one.
    std::apply([&](const auto&... m) { (readMember(object, record, m), ...); }, table);
    return record;
}

template <typename Record, typename Table>
void writeRecord(ComicJSONWriter& writer, const Record& record, const Table& table)
{
    writer.beginObject();
    // The comma fold guarantees left to right evaluation, which is what carries the sorted order
    // of the table into the text.
    std::apply([&](const auto&... m) { (ComicJSON::writeMember(writer, m.key(), record.*(m.field)), ...); },
               table);
    writer.endObject();
}

// A field takes part in the format only through its row. One left out of its table still compiles,
// but is neither written nor read and comes back with its default value.
constexpr auto kPointMembers = std::tuple(
    member("x", &CanvasPoint::x),
    member("y", &CanvasPoint::y));

constexpr auto kSizeMembers = std::tuple(
    member("height", &CanvasSize::height),
    member("width", &CanvasSize::width));

constexpr auto kRectMembers = std::tuple(
    member("origin", &CanvasRect::origin),
    member("size", &CanvasRect::size));

constexpr auto kGuideMembers = std::tuple(
    member("axis", &ComicGuide::axis),
    member("id", &ComicGuide::id),
    member("position", &ComicGuide::position));

constexpr auto kBalloonTailMembers = std::tuple(
    member("anchor", &ComicBalloonTail::anchor),
    member("bend", &ComicBalloonTail::bend),
    member("id", &ComicBalloonTail::id),
    member("isReversed", &ComicBalloonTail::isReversed),
    member("length", &ComicBalloonTail::length),
    member("width", &ComicBalloonTail::width));

constexpr auto kTextRunMembers = std::tuple(
    member("fillHex", &ComicTextRun::fillHex),
    member("fontName", &ComicTextRun::fontName),
    member("id", &ComicTextRun::id),
    member("isBold", &ComicTextRun::isBold),
    member("isItalic", &ComicTextRun::isItalic),
    member("isStrikethrough", &ComicTextRun::isStrikethrough),
    member("rangeLength", &ComicTextRun::rangeLength),
    member("rangeLocation", &ComicTextRun::rangeLocation));

constexpr auto kDocumentSettingsMembers = std::tuple(
    member("author", &ComicDocumentSettings::author),
    member("defaultBleed", &ComicDocumentSettings::defaultBleed),
    member("displayMode", &ComicDocumentSettings::displayMode),
    member("languageCode", &ComicDocumentSettings::languageCode),
    member("publisher", &ComicDocumentSettings::publisher),
    member("readingDirection", &ComicDocumentSettings::readingDirection),
    member("showRulers", &ComicDocumentSettings::showRulers),
    member("snapToGuides", &ComicDocumentSettings::snapToGuides));

constexpr auto kElementStyleMembers = std::tuple(
    member("cornerRadius", &ComicElementStyle::cornerRadius),
    member("fillHex", &ComicElementStyle::fillHex),
    member("fillPresetID", &ComicElementStyle::fillPresetID),
    member("fontName", &ComicElementStyle::fontName),
    member("fontSize", &ComicElementStyle::fontSize),
    member("id", &ComicElementStyle::id),
    member("name", &ComicElementStyle::name),
    member("strokeHex", &ComicElementStyle::strokeHex),
    member("strokeStyle", &ComicElementStyle::strokeStyle),
    member("strokeWidth", &ComicElementStyle::strokeWidth));

constexpr auto kFillPresetMembers = std::tuple(
    member("backgroundHex", &ComicFillPreset::backgroundHex),
    member("foregroundHex", &ComicFillPreset::foregroundHex),
    member("id", &ComicFillPreset::id),
    member("name", &ComicFillPreset::name),
    member("pattern", &ComicFillPreset::pattern),
    member("scale", &ComicFillPreset::scale));

constexpr auto kScriptElementMembers = std::tuple(
    member("id", &ComicScriptElement::id),
    member("kind", &ComicScriptElement::kind),
    member("speaker", &ComicScriptElement::speaker),
    member("text", &ComicScriptElement::text));

constexpr auto kScriptMembers = std::tuple(
    member("elements", &ComicScript::elements),
    member("rawText", &ComicScript::rawText),
    member("styleIDsByKind", &ComicScript::styleIDsByKind));

constexpr auto kPageMembers = std::tuple(
    member("backgroundHex", &ComicPage::backgroundHex),
    member("bleed", &ComicPage::bleed),
    member("elements", &ComicPage::elements),
    member("guides", &ComicPage::guides),
    member("height", &ComicPage::height),
    member("id", &ComicPage::id),
    member("masterPageID", &ComicPage::masterPageID),
    member("name", &ComicPage::name),
    member("safeAreaInset", &ComicPage::safeAreaInset),
    member("spreadIdentifier", &ComicPage::spreadIdentifier),
    member("texture", &ComicPage::texture),
    member("width", &ComicPage::width));

// Sorting by character code shows here: "balloonTailWidth" stands before "balloonTails" because
// 'W' is less than 's'. Both imageData and imageStoragePath have rows; the package writer moves
// the bytes into asset files and clears imageData first, so a packaged document carries only the
// path, while other encodings carry whatever the element holds.
constexpr auto kElementMembers = std::tuple(
    member("assetIdentifier", &ComicElement::assetIdentifier),
    member("attachedPanelID", &ComicElement::attachedPanelID),
    member("balloonBubbleCount", &ComicElement::balloonBubbleCount),
    member("balloonTailAnchor", &ComicElement::balloonTailAnchor),
    member("balloonTailLength", &ComicElement::balloonTailLength),
    member("balloonTailReversed", &ComicElement::balloonTailReversed),
    member("balloonTailWidth", &ComicElement::balloonTailWidth),
    member("balloonTails", &ComicElement::balloonTails),
    member("blendMode", &ComicElement::blendMode),
    member("captionHasOverflow", &ComicElement::captionHasOverflow),
    member("captionThreadID", &ComicElement::captionThreadID),
    member("captionThreadOrder", &ComicElement::captionThreadOrder),
    member("clipsToPanel", &ComicElement::clipsToPanel),
    member("compoundPaths", &ComicElement::compoundPaths),
    member("cornerRadius", &ComicElement::cornerRadius),
    member("decorativeCapEnabled", &ComicElement::decorativeCapEnabled),
    member("fillHex", &ComicElement::fillHex),
    member("fillPattern", &ComicElement::fillPattern),
    member("fillPresetID", &ComicElement::fillPresetID),
    member("fontName", &ComicElement::fontName),
    member("fontSize", &ComicElement::fontSize),
    member("frame", &ComicElement::frame),
    member("freeformPoints", &ComicElement::freeformPoints),
    member("glyphTiltDegrees", &ComicElement::glyphTiltDegrees),
    member("groupID", &ComicElement::groupID),
    member("id", &ComicElement::id),
    member("imageContentMode", &ComicElement::imageContentMode),
    member("imageContrast", &ComicElement::imageContrast),
    member("imageData", &ComicElement::imageData),
    member("imageExposure", &ComicElement::imageExposure),
    member("imageFilter", &ComicElement::imageFilter),
    member("imageFilterIntensity", &ComicElement::imageFilterIntensity),
    member("imageFlipHorizontal", &ComicElement::imageFlipHorizontal),
    member("imageFlipVertical", &ComicElement::imageFlipVertical),
    member("imageOffsetX", &ComicElement::imageOffsetX),
    member("imageOffsetY", &ComicElement::imageOffsetY),
    member("imageRotationQuarterTurns", &ComicElement::imageRotationQuarterTurns),
    member("imageSaturation", &ComicElement::imageSaturation),
    member("imageScale", &ComicElement::imageScale),
    member("imageStoragePath", &ComicElement::imageStoragePath),
    member("imageWarmth", &ComicElement::imageWarmth),
    member("instantAlphaEnabled", &ComicElement::instantAlphaEnabled),
    member("instantAlphaTolerance", &ComicElement::instantAlphaTolerance),
    member("isLocked", &ComicElement::isLocked),
    member("isPinned", &ComicElement::isPinned),
    member("kind", &ComicElement::kind),
    member("letteringDepth", &ComicElement::letteringDepth),
    member("letteringLineSpacing", &ComicElement::letteringLineSpacing),
    member("letteringMode", &ComicElement::letteringMode),
    member("letteringPath", &ComicElement::letteringPath),
    member("letteringShear", &ComicElement::letteringShear),
    member("letteringWarp", &ComicElement::letteringWarp),
    member("opacity", &ComicElement::opacity),
    member("rotationDegrees", &ComicElement::rotationDegrees),
    member("scriptElementID", &ComicElement::scriptElementID),
    member("shapeOperation", &ComicElement::shapeOperation),
    member("strokeHex", &ComicElement::strokeHex),
    member("strokeStyle", &ComicElement::strokeStyle),
    member("strokeWidth", &ComicElement::strokeWidth),
    member("styleID", &ComicElement::styleID),
    member("text", &ComicElement::text),
    member("textRuns", &ComicElement::textRuns));

constexpr auto kMasterPageMembers = std::tuple(
    member("elements", &ComicMasterPage::elements),
    member("id", &ComicMasterPage::id),
    member("name", &ComicMasterPage::name));

constexpr auto kCustomPageTemplateMembers = std::tuple(
    member("id", &ComicCustomPageTemplate::id),
    member("name", &ComicCustomPageTemplate::name),
    member("page", &ComicCustomPageTemplate::page));

// The order matters beyond tidiness: firstPageDocument keeps only what precedes "pages", so the
// format version and the master pages reach the early first page, while "title" comes later and is
// replaced by an empty one. Another required member sorting after "pages" would be absent from the
// cut text, and no first page could be offered any more.
constexpr auto kProjectMembers = std::tuple(
    member("createdAt", &ComicProject::createdAt),
    member("documentSettings", &ComicProject::documentSettings),
    member("formatVersion", &ComicProject::formatVersion),
    member("id", &ComicProject::id),
    member("masterPages", &ComicProject::masterPages),
    member("modifiedAt", &ComicProject::modifiedAt),
    member("pages", &ComicProject::pages),
    member("script", &ComicProject::script),
    member("styles", &ComicProject::styles),
    member("title", &ComicProject::title));
}

namespace ComicProjectJSON {

// Defines the write, toJson and reading functions of one record from its table, and stops the
// build when the table is out of order. toJson goes through the same writer as the text form, so
// there is no second list of members to keep in step.
#define OVLIN_JSON_RECORD(Record, fromJson, table)                                                \
    static_assert(isSortedByName(table), #table " must list its members sorted by name");         \
    void write(ComicJSONWriter& writer, const Record& record) { writeRecord(writer, record, table); } \
    QJsonObject toJson(const Record& record) { return ComicJSON::encodeValue(record).toObject(); }  \
    Record fromJson(const QJsonValue& value) { return readRecord<Record>(value, table); }

// A new record needs a table above, a line here, and in the header its three declarations and a
// coder line. The order of these lines is free, since the header has already declared every
// function.
OVLIN_JSON_RECORD(CanvasPoint, pointFromJson, kPointMembers)
OVLIN_JSON_RECORD(CanvasSize, sizeFromJson, kSizeMembers)
OVLIN_JSON_RECORD(CanvasRect, rectFromJson, kRectMembers)
OVLIN_JSON_RECORD(ComicGuide, guideFromJson, kGuideMembers)
OVLIN_JSON_RECORD(ComicBalloonTail, balloonTailFromJson, kBalloonTailMembers)
OVLIN_JSON_RECORD(ComicTextRun, textRunFromJson, kTextRunMembers)
OVLIN_JSON_RECORD(ComicDocumentSettings, documentSettingsFromJson, kDocumentSettingsMembers)
OVLIN_JSON_RECORD(ComicElementStyle, elementStyleFromJson, kElementStyleMembers)
OVLIN_JSON_RECORD(ComicFillPreset, fillPresetFromJson, kFillPresetMembers)
OVLIN_JSON_RECORD(ComicScriptElement, scriptElementFromJson, kScriptElementMembers)
OVLIN_JSON_RECORD(ComicScript, scriptFromJson, kScriptMembers)
OVLIN_JSON_RECORD(ComicElement, elementFromJson, kElementMembers)
OVLIN_JSON_RECORD(ComicPage, pageFromJson, kPageMembers)
OVLIN_JSON_RECORD(ComicMasterPage, masterPageFromJson, kMasterPageMembers)
OVLIN_JSON_RECORD(ComicCustomPageTemplate, customPageTemplateFromJson, kCustomPageTemplateMembers)
OVLIN_JSON_RECORD(ComicProject, projectFromJson, kProjectMembers)

#undef OVLIN_JSON_RECORD

// The most values (member names included) that a document within the load limits holds, which
// the parser's default limit must not fall below: every element of the pages and the master
// pages with all its members, its frame and twelve tails (about 300 values) and room for text
// runs; five values for each path point; every page with its guides; and a million more for the
// script, the styles and the settings.
constexpr qint64 valuesPerElement = 512;
// One point is an object with two names and two values: 1 + 2 + 2 = 5.
constexpr qint64 valuesPerPathPoint = 5;
// A guide has three members, so 1 object + 3 names + 3 values = 7. A member added to ComicGuide
// raises this by at least two.
constexpr qint64 valuesPerGuide = 7;
// The fixed 64 covers the page's own twelve members, which take 25 values with the page object
// itself, and leaves some to spare.
constexpr qint64 valuesPerPage = 64 + ComicProject::maximumGuideCountPerPage * valuesPerGuide;
// An upper estimate, not an exact count. The last term, 2 to the power 20, is 1,048,576.
constexpr qint64 maximumProjectValues =
    (ComicProject::maximumElementCount + ComicProject::maximumMasterPageElementCount) * valuesPerElement
    + ComicProject::maximumPathPointCount * valuesPerPathPoint + ComicProject::maximumPageCount * valuesPerPage
    + (qint64(1) << 20);
// Raising a load limit or adding to the counts above can thus break the build here, instead of
// letting large but permitted projects be written and then refused by the parser.
static_assert(maximumProjectValues <= ComicJSON::ParseLimits().maximumValues,
              "the parser must take every document within the load limits");

QByteArray encodeDocument(const ComicProject& project)
{
    // Reaches the project's table through ComicJSONCoder<ComicProject>, as the compact form does;
    // the two calls differ only in the layout.
    return ComicJSON::encode(project, ComicJSON::Layout::pretty);
}

QByteArray encodeCompact(const ComicProject& project)
{
    return ComicJSON::encode(project, ComicJSON::Layout::compact);
}

// Serves both whole documents and texts cut to the first page. The load limits are not checked
// here: the package reader calls validateForLoading afterwards, once the images are attached.
ComicProject decodeDocument(const QByteArray& utf8)
{
    ComicProject project = ComicJSON::decode<ComicProject>(utf8);
    // A newer document is recognised only once it decoded: an unknown value of a later version
    // is reported as a decoding failure first.
    if (project.formatVersion > ComicProject::currentFormatVersion)
        throw ComicProjectPackage::PackageError::unsupportedVersion(project.formatVersion);
    // Must follow the version check. A version 1 page without a safe area inset, for example, gets
    // 18 here, and the project then carries the current version number; for versions above 1 the
    // call returns at once.
    project.migrateToCurrentFormat();
    return project;
}

// Image bytes held by the elements go into the text, since nothing moves them to files as the
// package writer does.
QByteArray encodeElements(const ComicElementList& elements)
{
    return ComicJSON::encode(elements);
}

// The array carries no format version and nothing is migrated, so optional fields absent from the
// text stay empty; normalizeAdvancedDefaults is a separate step.
ComicElementList decodeElements(const QByteArray& utf8)
{
    return ComicJSON::decode<ComicElementList>(utf8);
}

QByteArray encodeCustomPageTemplates(const QList<ComicCustomPageTemplate>& templates)
{
    return ComicJSON::encode(templates);
}

// The page inside each template is not migrated either, so code using it must cope with absent
// optional fields such as the bleed.
QList<ComicCustomPageTemplate> decodeCustomPageTemplates(const QByteArray& utf8)
{
    return ComicJSON::decode<QList<ComicCustomPageTemplate>>(utf8);
}

}
