#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUuid>
#include <chrono>
#include <functional>
#include <optional>

#include "Model/ComicRecords.h"

// What the quick script panel reports to the window that shows it. The panel never writes the
// project: the window stores each reported script, opens and closes the undo group the panel
// brackets its typing with, inserts lines on the page and hides the panel. Empty actions are
// skipped.
struct QuickScriptCallbacks {
    std::function<void(const ComicScript&)> onChange;
    std::function<void(const ComicScriptElement&)> onInsert;
    std::function<void(ComicScriptElementKind, std::optional<QUuid>)> onStyleChange;
    std::function<void(const QString&)> onBeginEditing;
    std::function<void()> onEndEditing;
    std::function<void()> onClose;
};

// The logic of the quick script panel, without widgets: the text the editor shows, the lines the
// parser recognises in it, and the editing group around a burst of typing.
//
// Every change of the text is reported at once, whole, with "Edit Script" begun before it; the
// group ends after a pause in typing (the commit interval, restarted by every change), or at once
// when a line is inserted, the panel closes or the window asks with finishPendingEdit(). Texts
// the controller assigns itself (the stored script or the sample when shown, a script changed
// outside the panel) are never taken for the user's edits.
class QuickScriptController : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultCommitInterval{550};
    // Texts at least this long (in UTF-16 units) are parsed on the thread pool, so that a large
    // paste or a keystroke in a long script does not hold up the editor; shorter ones parse at
    // once, faster than a trip to the pool.
    static constexpr qsizetype backgroundParseLength = 8192;

    // The six lines a project without a script text starts from.
    static QString sampleScript();
    // The kinds the user picks an insertion style for, in the order the panel shows them.
    static const QList<ComicScriptElementKind>& insertionStyleKinds();

    QuickScriptController(std::optional<ComicScript> script, QList<ComicElementStyle> styles,
                          QuickScriptCallbacks callbacks,
                          std::chrono::milliseconds commitInterval = defaultCommitInterval,
                          QObject* parent = nullptr);

    // The window's current script; a present one whose text differs from the editor's is adopted
    // without any callback. An absent one leaves the text and lines as they are.
    const std::optional<ComicScript>& script() const { return m_script; }
    void setScript(const std::optional<ComicScript>& script);
    const QList<ComicElementStyle>& styles() const { return m_styles; }
    void setStyles(const QList<ComicElementStyle>& styles);

    const QString& rawText() const { return m_rawText; }
    const QList<ComicScriptElement>& elements() const { return m_elements; }
    // True only while the controller itself assigns the text.
    bool isSynchronizing() const { return m_isSynchronizing; }
    // Whether an editing group waits for the pause in typing (or the parse) that ends it.
    bool hasPendingCommit() const { return m_commitTimer.isActive() || m_endWhenParsed; }

    // Fills the text and lines when the panel is shown: the stored script (its lines as stored)
    // when its text is not empty, else the sample, parsed and reported once, with no group.
    void loadScript();
    // The editor's text changed. A change the controller made itself is only kept; a change by
    // the user is parsed and saved.
    void setRawText(const QString& text);
    // Reparses the text, keeps the previous ids of lines whose kind stays at their position,
    // reports the script within the "Edit Script" group and restarts the pause. A long text is
    // parsed on the thread pool: its lines and the report follow when the parse is done, if the
    // text is still the same by then (a later change starts its own parse).
    void parseAndSave();
    // Ends the editing group now; the end is sent also when no pause was pending. A parse still
    // running is finished here first, so that the group holds the script of the text shown.
    void finishPendingEdit();
    // Shows a text the script took outside the panel (undo, rewritten links); reports nothing.
    void applyExternalScriptText(const QString& text);

    // The name of the style inserted lines of `kind` get: "Automatic" unless the script names a
    // style that is among the offered ones.
    QString styleName(ComicScriptElementKind kind) const;
    // The style id the script holds for `kind`, whether or not it is offered.
    std::optional<QUuid> chosenStyleID(ComicScriptElementKind kind) const;

    // The user's gestures in the panel.
    void chooseStyle(ComicScriptElementKind kind, std::optional<QUuid> styleID);
    void insert(ComicScriptElement element);
    void close();

signals:
    // The controller assigned the text itself: the editor shows it.
    void rawTextAssigned(const QString& text);
    void elementsChanged();
    // The script or the styles changed: the style tiles and menus show them anew.
    void insertionStylesChanged();

private:
    // Assigns text and lines as the controller's own change, not the user's.
    void synchronize(const QString& text, QList<ComicScriptElement> elements);
    void scheduleCommit();
    void commitAfterPause();
    // Lines of the text as parsed, with ids kept, shown and reported.
    void saveParsed(QList<ComicScriptElement> parsed);
    void parseInBackground();
    // Forgets a parse still running: its result will not be used.
    void dropBackgroundParse();
    ComicScript reportedScript() const;

    std::optional<ComicScript> m_script;
    QList<ComicElementStyle> m_styles;
    QuickScriptCallbacks m_callbacks;
    QString m_rawText;
    QList<ComicScriptElement> m_elements;
    bool m_isSynchronizing = false;
    QTimer m_commitTimer;
    // Each background parse gets the next number; only the newest one's result is used.
    quint64 m_parseGeneration = 0;
    bool m_isParsing = false;
    // The pause ended while a parse ran: the group ends once its result is reported.
    bool m_endWhenParsed = false;
};

// The lines of `parsed` with the ids of `previous` kept where the line at the same position has
// the same kind, so that editing a line's words keeps the links of the elements made from it.
QList<ComicScriptElement> keepingScriptElementIDs(QList<ComicScriptElement> parsed,
                                                  const QList<ComicScriptElement>& previous);
