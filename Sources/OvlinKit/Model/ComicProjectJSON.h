#pragma once

#include "ComicJSON.h"
#include "ComicPackageError.h"
#include "ComicProject.h"

// The JSON form of every record of the model: one member per field, named like the field;
// optional fields only when present; unknown members ignored; nothing filled in while reading
// (see ComicJSON.h for the value forms and the strictness rules). Failures are ComicJSONError.
namespace ComicProjectJSON {

// Writing a record into a JSON text (the form every encode below uses).
void write(ComicJSONWriter& writer, const CanvasPoint& point);
void write(ComicJSONWriter& writer, const CanvasSize& size);
void write(ComicJSONWriter& writer, const CanvasRect& rect);
void write(ComicJSONWriter& writer, const ComicGuide& guide);
void write(ComicJSONWriter& writer, const ComicBalloonTail& tail);
void write(ComicJSONWriter& writer, const ComicTextRun& run);
void write(ComicJSONWriter& writer, const ComicDocumentSettings& settings);
void write(ComicJSONWriter& writer, const ComicElementStyle& style);
void write(ComicJSONWriter& writer, const ComicFillPreset& preset);
void write(ComicJSONWriter& writer, const ComicScriptElement& element);
void write(ComicJSONWriter& writer, const ComicScript& script);
void write(ComicJSONWriter& writer, const ComicElement& element);
void write(ComicJSONWriter& writer, const ComicPage& page);
void write(ComicJSONWriter& writer, const ComicMasterPage& masterPage);
void write(ComicJSONWriter& writer, const ComicCustomPageTemplate& pageTemplate);
void write(ComicJSONWriter& writer, const ComicProject& project);

// The same records as Qt JSON objects, and back.
QJsonObject toJson(const CanvasPoint& point);
QJsonObject toJson(const CanvasSize& size);
QJsonObject toJson(const CanvasRect& rect);
QJsonObject toJson(const ComicGuide& guide);
QJsonObject toJson(const ComicBalloonTail& tail);
QJsonObject toJson(const ComicTextRun& run);
QJsonObject toJson(const ComicDocumentSettings& settings);
QJsonObject toJson(const ComicElementStyle& style);
QJsonObject toJson(const ComicFillPreset& preset);
QJsonObject toJson(const ComicScriptElement& element);
QJsonObject toJson(const ComicScript& script);
QJsonObject toJson(const ComicElement& element);
QJsonObject toJson(const ComicPage& page);
QJsonObject toJson(const ComicMasterPage& masterPage);
QJsonObject toJson(const ComicCustomPageTemplate& pageTemplate);
QJsonObject toJson(const ComicProject& project);

CanvasPoint pointFromJson(const QJsonValue& value);
CanvasSize sizeFromJson(const QJsonValue& value);
CanvasRect rectFromJson(const QJsonValue& value);
ComicGuide guideFromJson(const QJsonValue& value);
ComicBalloonTail balloonTailFromJson(const QJsonValue& value);
ComicTextRun textRunFromJson(const QJsonValue& value);
ComicDocumentSettings documentSettingsFromJson(const QJsonValue& value);
ComicElementStyle elementStyleFromJson(const QJsonValue& value);
ComicFillPreset fillPresetFromJson(const QJsonValue& value);
ComicScriptElement scriptElementFromJson(const QJsonValue& value);
ComicScript scriptFromJson(const QJsonValue& value);
ComicElement elementFromJson(const QJsonValue& value);
ComicPage pageFromJson(const QJsonValue& value);
ComicMasterPage masterPageFromJson(const QJsonValue& value);
ComicCustomPageTemplate customPageTemplateFromJson(const QJsonValue& value);
// The project exactly as written: no version check, no migration, and an empty page list stays
// empty.
ComicProject projectFromJson(const QJsonValue& value);

// A project document ("document.json"): pretty-printed UTF-8, member names sorted, slashes not
// escaped. The project is written as it is (the package writer migrates and stamps it first).
// Throws ComicJSONError when a number is not finite or a date cannot be written.
QByteArray encodeDocument(const ComicProject& project);
// The same project on one line, for uses other than the package.
QByteArray encodeCompact(const ComicProject& project);
// Reads a project document strictly, then refuses a format version above
// ComicProject::currentFormatVersion with ComicProjectPackage::PackageError::unsupportedVersion
// (only after the whole text decoded) and migrates an older one. Throws ComicJSONError for
// anything that is not the format.
ComicProject decodeDocument(const QByteArray& utf8);

// The text of a project document cut down to its first page, so that the first page can be
// decoded (by decodeDocument) before the whole text is, without reading past it: the top-level
// members written before the page list as they are, "pages" holding only its first item, and an
// empty title when the title comes after the pages (members after the page list are left out).
// Nothing when the text does not take apart as one object of members or its page list is absent
// or empty; only the member structure is looked at, so the cut text may be refused by
// decodeDocument, and the whole text decides in any case.
std::optional<QByteArray> firstPageDocument(QByteArrayView utf8);

// Copied elements (a compact JSON array of elements).
QByteArray encodeElements(const ComicElementList& elements);
ComicElementList decodeElements(const QByteArray& utf8);

// Saved page templates (a compact JSON array; the records are restored as stored, unchecked).
QByteArray encodeCustomPageTemplates(const QList<ComicCustomPageTemplate>& templates);
QList<ComicCustomPageTemplate> decodeCustomPageTemplates(const QByteArray& utf8);

}

// The records take part in the generic coding (lists, members, ComicJSON::encode/decode).
#define OVLIN_JSON_RECORD_CODER(Record, fromJson)                                                 \
    template <>                                                                                   \
    struct ComicJSONCoder<Record> {                                                               \
        static Record decode(const QJsonValue& v) { return ComicProjectJSON::fromJson(v); }       \
        static void write(ComicJSONWriter& w, const Record& r) { ComicProjectJSON::write(w, r); }  \
    };

OVLIN_JSON_RECORD_CODER(CanvasPoint, pointFromJson)
OVLIN_JSON_RECORD_CODER(CanvasSize, sizeFromJson)
OVLIN_JSON_RECORD_CODER(CanvasRect, rectFromJson)
OVLIN_JSON_RECORD_CODER(ComicGuide, guideFromJson)
OVLIN_JSON_RECORD_CODER(ComicBalloonTail, balloonTailFromJson)
OVLIN_JSON_RECORD_CODER(ComicTextRun, textRunFromJson)
OVLIN_JSON_RECORD_CODER(ComicDocumentSettings, documentSettingsFromJson)
OVLIN_JSON_RECORD_CODER(ComicElementStyle, elementStyleFromJson)
OVLIN_JSON_RECORD_CODER(ComicFillPreset, fillPresetFromJson)
OVLIN_JSON_RECORD_CODER(ComicScriptElement, scriptElementFromJson)
OVLIN_JSON_RECORD_CODER(ComicScript, scriptFromJson)
OVLIN_JSON_RECORD_CODER(ComicElement, elementFromJson)
OVLIN_JSON_RECORD_CODER(ComicPage, pageFromJson)
OVLIN_JSON_RECORD_CODER(ComicMasterPage, masterPageFromJson)
OVLIN_JSON_RECORD_CODER(ComicCustomPageTemplate, customPageTemplateFromJson)
OVLIN_JSON_RECORD_CODER(ComicProject, projectFromJson)

#undef OVLIN_JSON_RECORD_CODER

template <>
struct ComicJSONCoder<ComicElementList> : ComicJSONListCoder<ComicElementList, ComicElement> {};
