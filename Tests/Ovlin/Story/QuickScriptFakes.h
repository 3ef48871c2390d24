#pragma once

#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>

#include "Model/EnumTable.h"
#include "Story/QuickScriptController.h"

// Callbacks that write down what the quick script panel asks of its window, in order, as short
// texts: "begin Edit Script", "change", "end", "insert <kind>", "style <kind> <name or Automatic>",
// "close". When `feedBack` is set, each reported script is passed back as the window passes back
// the project's script after storing it.
struct QuickScriptCallLog {
    QStringList calls;
    QList<ComicScript> changes;
    QList<ComicScriptElement> inserts;
    std::function<void(const ComicScript&)> feedBack;

    QuickScriptCallbacks callbacks()
    {
        return {
            [this](const ComicScript& script) {
                calls.append(QStringLiteral("change"));
                changes.append(script);
                if (feedBack)
                    feedBack(script);
            },
            [this](const ComicScriptElement& element) {
                calls.append(QStringLiteral("insert ") + rawValue(element.kind));
                inserts.append(element);
            },
            [this](ComicScriptElementKind kind, std::optional<QUuid> id) {
                calls.append(QStringLiteral("style %1 %2")
                                 .arg(rawValue(kind), id ? id->toString(QUuid::WithoutBraces)
                                                         : QStringLiteral("Automatic")));
            },
            [this](const QString& label) { calls.append(QStringLiteral("begin ") + label); },
            [this] { calls.append(QStringLiteral("end")); },
            [this] { calls.append(QStringLiteral("close")); },
        };
    }

    qsizetype count(const QString& call) const { return calls.count(call); }
};
