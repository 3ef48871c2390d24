#include "ComicProjectJSON.h"

#include <tuple>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace {

// One member of a record's JSON object: its name and the field it codes. A std::optional field
// is an optional member; any other field is required.
template <typename Record, typename Field>
struct Member {
    QLatin1StringView key;
    Field Record::*field;
};

template <typename Record, typename Field>
constexpr Member<Record, Field> member(QLatin1StringView key, Field Record::*field)
{
    return {key, field};
}

template <typename T>
struct OptionalTraits : std::false_type { };
template <typename T>
struct OptionalTraits<std::optional<T>> : std::true_type {
    using Value = T;
};

template <typename Record, typename Field>
void readMember(const QJsonObject& object, Record& record, const Member<Record, Field>& m)
{
    if constexpr (OptionalTraits<Field>::value)
        record.*(m.field) = ComicJSON::optional<typename OptionalTraits<Field>::Value>(object, m.key);
    else
        record.*(m.field) = ComicJSON::required<Field>(object, m.key);
}

// Every field is assigned from the object, so no default of the record's own survives a read.
template <typename Record, typename Table>
Record readRecord(const QJsonValue& value, const Table& table)
{
    const QJsonObject object = ComicJSON::toObject(value);
    Record record;
    std::apply([&](const auto&... m) { (readMember(object, record, m), ...); }, table);
    return record;
}

// The tables list members in sorted order, so each insert lands at the end of the object.
template <typename Record, typename Table>
QJsonObject writeRecord(const Record& record, const Table& table)
{
    QJsonObject object;
    std::apply([&](const auto&... m) { (ComicJSON::put(object, m.key, record.*(m.field)), ...); },
               table);
    return object;
}

constexpr auto kPointMembers = std::tuple(
    member("x"_L1, &CanvasPoint::x),
    member("y"_L1, &CanvasPoint::y));

constexpr auto kSizeMembers = std::tuple(
    member("height"_L1, &CanvasSize::height),
    member("width"_L1, &CanvasSize::width));

constexpr auto kRectMembers = std::tuple(
    member("origin"_L1, &CanvasRect::origin),
    member("size"_L1, &CanvasRect::size));

constexpr auto kGuideMembers = std::tuple(
    member("axis"_L1, &ComicGuide::axis),
    member("id"_L1, &ComicGuide::id),
    member("position"_L1, &ComicGuide::position));

constexpr auto kBalloonTailMembers = std::tuple(
    member("anchor"_L1, &ComicBalloonTail::anchor),
    member("bend"_L1, &ComicBalloonTail::bend),
    member("id"_L1, &ComicBalloonTail::id),
    member("isReversed"_L1, &ComicBalloonTail::isReversed),
    member("length"_L1, &ComicBalloonTail::length),
    member("width"_L1, &ComicBalloonTail::width));

constexpr auto kTextRunMembers = std::tuple(
    member("fillHex"_L1, &ComicTextRun::fillHex),
    member("fontName"_L1, &ComicTextRun::fontName),
    member("id"_L1, &ComicTextRun::id),
    member("isBold"_L1, &ComicTextRun::isBold),
    member("isItalic"_L1, &ComicTextRun::isItalic),
    member("isStrikethrough"_L1, &ComicTextRun::isStrikethrough),
    member("rangeLength"_L1, &ComicTextRun::rangeLength),
    member("rangeLocation"_L1, &ComicTextRun::rangeLocation));

constexpr auto kDocumentSettingsMembers = std::tuple(
    member("author"_L1, &ComicDocumentSettings::author),
    member("defaultBleed"_L1, &ComicDocumentSettings::defaultBleed),
    member("displayMode"_L1, &ComicDocumentSettings::displayMode),
    member("languageCode"_L1, &ComicDocumentSettings::languageCode),
    member("publisher"_L1, &ComicDocumentSettings::publisher),
    member("readingDirection"_L1, &ComicDocumentSettings::readingDirection),
    member("showRulers"_L1, &ComicDocumentSettings::showRulers),
    member("snapToGuides"_L1, &ComicDocumentSettings::snapToGuides));

constexpr auto kElementStyleMembers = std::tuple(
    member("cornerRadius"_L1, &ComicElementStyle::cornerRadius),
    member("fillHex"_L1, &ComicElementStyle::fillHex),
    member("fillPresetID"_L1, &ComicElementStyle::fillPresetID),
    member("fontName"_L1, &ComicElementStyle::fontName),
    member("fontSize"_L1, &ComicElementStyle::fontSize),
    member("id"_L1, &ComicElementStyle::id),
    member("name"_L1, &ComicElementStyle::name),
    member("strokeHex"_L1, &ComicElementStyle::strokeHex),
    member("strokeStyle"_L1, &ComicElementStyle::strokeStyle),
    member("strokeWidth"_L1, &ComicElementStyle::strokeWidth));

constexpr auto kFillPresetMembers = std::tuple(
    member("backgroundHex"_L1, &ComicFillPreset::backgroundHex),
    member("foregroundHex"_L1, &ComicFillPreset::foregroundHex),
    member("id"_L1, &ComicFillPreset::id),
    member("name"_L1, &ComicFillPreset::name),
    member("pattern"_L1, &ComicFillPreset::pattern),
    member("scale"_L1, &ComicFillPreset::scale));

constexpr auto kScriptElementMembers = std::tuple(
    member("id"_L1, &ComicScriptElement::id),
    member("kind"_L1, &ComicScriptElement::kind),
    member("speaker"_L1, &ComicScriptElement::speaker),
    member("text"_L1, &ComicScriptElement::text));

constexpr auto kScriptMembers = std::tuple(
    member("elements"_L1, &ComicScript::elements),
    member("rawText"_L1, &ComicScript::rawText),
    member("styleIDsByKind"_L1, &ComicScript::styleIDsByKind));

constexpr auto kPageMembers = std::tuple(
    member("backgroundHex"_L1, &ComicPage::backgroundHex),
    member("bleed"_L1, &ComicPage::bleed),
    member("elements"_L1, &ComicPage::elements),
    member("guides"_L1, &ComicPage::guides),
    member("height"_L1, &ComicPage::height),
    member("id"_L1, &ComicPage::id),
    member("masterPageID"_L1, &ComicPage::masterPageID),
    member("name"_L1, &ComicPage::name),
    member("safeAreaInset"_L1, &ComicPage::safeAreaInset),
    member("spreadIdentifier"_L1, &ComicPage::spreadIdentifier),
    member("texture"_L1, &ComicPage::texture),
    member("width"_L1, &ComicPage::width));

constexpr auto kElementMembers = std::tuple(
    member("assetIdentifier"_L1, &ComicElement::assetIdentifier),
    member("attachedPanelID"_L1, &ComicElement::attachedPanelID),
    member("balloonBubbleCount"_L1, &ComicElement::balloonBubbleCount),
    member("balloonTailAnchor"_L1, &ComicElement::balloonTailAnchor),
    member("balloonTailLength"_L1, &ComicElement::balloonTailLength),
    member("balloonTailReversed"_L1, &ComicElement::balloonTailReversed),
    member("balloonTailWidth"_L1, &ComicElement::balloonTailWidth),
    member("balloonTails"_L1, &ComicElement::balloonTails),
    member("blendMode"_L1, &ComicElement::blendMode),
    member("captionHasOverflow"_L1, &ComicElement::captionHasOverflow),
    member("captionThreadID"_L1, &ComicElement::captionThreadID),
    member("captionThreadOrder"_L1, &ComicElement::captionThreadOrder),
    member("clipsToPanel"_L1, &ComicElement::clipsToPanel),
    member("compoundPaths"_L1, &ComicElement::compoundPaths),
    member("cornerRadius"_L1, &ComicElement::cornerRadius),
    member("decorativeCapEnabled"_L1, &ComicElement::decorativeCapEnabled),
    member("fillHex"_L1, &ComicElement::fillHex),
    member("fillPattern"_L1, &ComicElement::fillPattern),
    member("fillPresetID"_L1, &ComicElement::fillPresetID),
    member("fontName"_L1, &ComicElement::fontName),
    member("fontSize"_L1, &ComicElement::fontSize),
    member("frame"_L1, &ComicElement::frame),
    member("freeformPoints"_L1, &ComicElement::freeformPoints),
    member("glyphTiltDegrees"_L1, &ComicElement::glyphTiltDegrees),
    member("groupID"_L1, &ComicElement::groupID),
    member("id"_L1, &ComicElement::id),
    member("imageContentMode"_L1, &ComicElement::imageContentMode),
    member("imageContrast"_L1, &ComicElement::imageContrast),
    member("imageData"_L1, &ComicElement::imageData),
    member("imageExposure"_L1, &ComicElement::imageExposure),
    member("imageFilter"_L1, &ComicElement::imageFilter),
    member("imageFilterIntensity"_L1, &ComicElement::imageFilterIntensity),
    member("imageFlipHorizontal"_L1, &ComicElement::imageFlipHorizontal),
    member("imageFlipVertical"_L1, &ComicElement::imageFlipVertical),
    member("imageOffsetX"_L1, &ComicElement::imageOffsetX),
    member("imageOffsetY"_L1, &ComicElement::imageOffsetY),
    member("imageRotationQuarterTurns"_L1, &ComicElement::imageRotationQuarterTurns),
    member("imageSaturation"_L1, &ComicElement::imageSaturation),
    member("imageScale"_L1, &ComicElement::imageScale),
    member("imageStoragePath"_L1, &ComicElement::imageStoragePath),
    member("imageWarmth"_L1, &ComicElement::imageWarmth),
    member("instantAlphaEnabled"_L1, &ComicElement::instantAlphaEnabled),
    member("instantAlphaTolerance"_L1, &ComicElement::instantAlphaTolerance),
    member("isLocked"_L1, &ComicElement::isLocked),
    member("isPinned"_L1, &ComicElement::isPinned),
    member("kind"_L1, &ComicElement::kind),
    member("letteringDepth"_L1, &ComicElement::letteringDepth),
    member("letteringLineSpacing"_L1, &ComicElement::letteringLineSpacing),
    member("letteringMode"_L1, &ComicElement::letteringMode),
    member("letteringPath"_L1, &ComicElement::letteringPath),
    member("letteringShear"_L1, &ComicElement::letteringShear),
    member("letteringWarp"_L1, &ComicElement::letteringWarp),
    member("opacity"_L1, &ComicElement::opacity),
    member("rotationDegrees"_L1, &ComicElement::rotationDegrees),
    member("scriptElementID"_L1, &ComicElement::scriptElementID),
    member("shapeOperation"_L1, &ComicElement::shapeOperation),
    member("strokeHex"_L1, &ComicElement::strokeHex),
    member("strokeStyle"_L1, &ComicElement::strokeStyle),
    member("strokeWidth"_L1, &ComicElement::strokeWidth),
    member("styleID"_L1, &ComicElement::styleID),
    member("text"_L1, &ComicElement::text),
    member("textRuns"_L1, &ComicElement::textRuns));

constexpr auto kMasterPageMembers = std::tuple(
    member("elements"_L1, &ComicMasterPage::elements),
    member("id"_L1, &ComicMasterPage::id),
    member("name"_L1, &ComicMasterPage::name));

constexpr auto kCustomPageTemplateMembers = std::tuple(
    member("id"_L1, &ComicCustomPageTemplate::id),
    member("name"_L1, &ComicCustomPageTemplate::name),
    member("page"_L1, &ComicCustomPageTemplate::page));

constexpr auto kProjectMembers = std::tuple(
    member("createdAt"_L1, &ComicProject::createdAt),
    member("documentSettings"_L1, &ComicProject::documentSettings),
    member("formatVersion"_L1, &ComicProject::formatVersion),
    member("id"_L1, &ComicProject::id),
    member("masterPages"_L1, &ComicProject::masterPages),
    member("modifiedAt"_L1, &ComicProject::modifiedAt),
    member("pages"_L1, &ComicProject::pages),
    member("script"_L1, &ComicProject::script),
    member("styles"_L1, &ComicProject::styles),
    member("title"_L1, &ComicProject::title));
}

namespace ComicProjectJSON {

#define OVLIN_JSON_RECORD(Record, fromJson, table)                                                \
    QJsonObject toJson(const Record& record) { return writeRecord(record, table); }               \
    Record fromJson(const QJsonValue& value) { return readRecord<Record>(value, table); }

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

QByteArray encodeDocument(const ComicProject& project)
{
    return ComicJSON::encode(project, ComicJSON::Layout::pretty);
}

QByteArray encodeCompact(const ComicProject& project)
{
    return ComicJSON::encode(project, ComicJSON::Layout::compact);
}

ComicProject decodeDocument(const QByteArray& utf8)
{
    ComicProject project = ComicJSON::decode<ComicProject>(utf8);
    // A newer document is recognised only once it decoded: an unknown value of a later version
    // is reported as a decoding failure first.
    if (project.formatVersion > ComicProject::currentFormatVersion)
        throw ComicProjectPackage::PackageError::unsupportedVersion(project.formatVersion);
    project.migrateToCurrentFormat();
    return project;
}

QByteArray encodeElements(const QList<ComicElement>& elements)
{
    return ComicJSON::encode(elements);
}

QList<ComicElement> decodeElements(const QByteArray& utf8)
{
    return ComicJSON::decode<QList<ComicElement>>(utf8);
}

QByteArray encodeCustomPageTemplates(const QList<ComicCustomPageTemplate>& templates)
{
    return ComicJSON::encode(templates);
}

QList<ComicCustomPageTemplate> decodeCustomPageTemplates(const QByteArray& utf8)
{
    return ComicJSON::decode<QList<ComicCustomPageTemplate>>(utf8);
}

}
