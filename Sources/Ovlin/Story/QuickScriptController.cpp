#include "QuickScriptController.h"

#include <QStringList>
#include <utility>

#include "Catalogs/ComicScriptParser.h"
#include "Document/RunOnPool.h"

namespace {

const QString editScriptLabel = QStringLiteral("Edit Script");
const QString automaticStyleName = QStringLiteral("Automatic");

template <typename Action, typename... Arguments>
void call(const Action& action, Arguments&&... arguments)
{
    if (action)
        action(std::forward<Arguments>(arguments)...);
}

}

QString QuickScriptController::sampleScript()
{
    static const QString sample = QStringList{
        QStringLiteral("# A New Adventure"),
        QStringLiteral("Panel: A quiet street just before sunrise."),
        QStringLiteral("Caption: Every great story starts with one small spark."),
        QStringLiteral("Alex: Did you hear that?"),
        QStringLiteral("Alex (think): This is going to be interesting."),
        QStringLiteral("SFX: VROSK!"),
    }.join(QLatin1Char('\n'));
    return sample;
}

const QList<ComicScriptElementKind>& QuickScriptController::insertionStyleKinds()
{
    static const QList<ComicScriptElementKind> kinds = {
        ComicScriptElementKind::panel, ComicScriptElementKind::dialogue, ComicScriptElementKind::thought,
        ComicScriptElementKind::caption, ComicScriptElementKind::lettering,
    };
    return kinds;
}

QuickScriptController::QuickScriptController(std::optional<ComicScript> script, QList<ComicElementStyle> styles,
                                             QuickScriptCallbacks callbacks,
                                             std::chrono::milliseconds commitInterval, QObject* parent)
    : QObject(parent), m_script(std::move(script)), m_styles(std::move(styles)),
      m_callbacks(std::move(callbacks))
{
    m_commitTimer.setSingleShot(true);
    m_commitTimer.setTimerType(Qt::PreciseTimer);
    m_commitTimer.setInterval(commitInterval);
    connect(&m_commitTimer, &QTimer::timeout, this, &QuickScriptController::commitAfterPause);
}

void QuickScriptController::setScript(const std::optional<ComicScript>& script)
{
    // The style menus show which style each kind has chosen; they are made again only when
    // that choice (or whether there is a script to hold it) changed, not for the text.
    const bool choicesChanged = script.has_value() != m_script.has_value()
        || (script && script->styleIDsByKind != m_script->styleIDsByKind);
    m_script = script;
    // While the user's last change is still being parsed, the window's script is older than the
    // editor's text: the text stays, and the parse's report brings the window up to date.
    if (m_script && m_script->rawText != m_rawText && !m_isParsing)
        applyExternalScriptText(m_script->rawText);
    if (choicesChanged)
        emit insertionStylesChanged();
}

void QuickScriptController::setStyles(const QList<ComicElementStyle>& styles)
{
    if (styles == m_styles)
        return;
    m_styles = styles;
    emit insertionStylesChanged();
}

void QuickScriptController::loadScript()
{
    if (m_script && !m_script->rawText.isEmpty()) {
        synchronize(m_script->rawText, m_script->elements);
        return;
    }
    const QString sample = sampleScript();
    synchronize(sample, ComicScriptParser::parse(sample));
    call(m_callbacks.onChange, reportedScript());
}

void QuickScriptController::setRawText(const QString& text)
{
    if (text == m_rawText)
        return;
    m_rawText = text;
    if (!m_isSynchronizing)
        parseAndSave();
}

void QuickScriptController::parseAndSave()
{
    call(m_callbacks.onBeginEditing, editScriptLabel);
    dropBackgroundParse();
    if (m_rawText.size() >= backgroundParseLength)
        parseInBackground();
    else
        saveParsed(ComicScriptParser::parse(m_rawText));
    scheduleCommit();
}

void QuickScriptController::saveParsed(QList<ComicScriptElement> parsed)
{
    const QList<ComicScriptElement>& previous = m_script ? m_script->elements : m_elements;
    m_elements = keepingScriptElementIDs(std::move(parsed), previous);
    emit elementsChanged();
    const ComicScript reported = reportedScript();
    call(m_callbacks.onChange, reported);
    // The window passes the stored script back, at the latest once a frame; until it does, the
    // next keystroke keeps its line ids against what was just reported.
    if (!m_script || m_script->rawText != reported.rawText)
        m_script = reported;
}

void QuickScriptController::parseInBackground()
{
    using Lines = QList<ComicScriptElement>;
    const quint64 generation = ++m_parseGeneration;
    m_isParsing = true;
    // A parse that a newer one replaced, or whose text is no longer the panel's, is dropped.
    runOnPool(
        this, [text = m_rawText] { return ComicScriptParser::parse(text); },
        [this, generation, text = m_rawText](const QFuture<Lines>& parsed) {
            if (generation != m_parseGeneration || parsed.resultCount() == 0 || text != m_rawText)
                return;
            m_isParsing = false;
            saveParsed(parsed.result());
            if (std::exchange(m_endWhenParsed, false))
                call(m_callbacks.onEndEditing);
        });
}

void QuickScriptController::dropBackgroundParse()
{
    ++m_parseGeneration;
    m_isParsing = false;
}

void QuickScriptController::scheduleCommit()
{
    // start() on an active timer restarts it: the earlier wait never fires.
    m_commitTimer.start();
}

void QuickScriptController::commitAfterPause()
{
    // The group holds the script of the text the user stopped at.
    if (m_isParsing) {
        m_endWhenParsed = true;
        return;
    }
    call(m_callbacks.onEndEditing);
}

void QuickScriptController::finishPendingEdit()
{
    m_commitTimer.stop();
    m_endWhenParsed = false;
    if (m_isParsing) {
        dropBackgroundParse();
        saveParsed(ComicScriptParser::parse(m_rawText));
    }
    call(m_callbacks.onEndEditing);
}

void QuickScriptController::applyExternalScriptText(const QString& text)
{
    synchronize(text, m_script ? m_script->elements : ComicScriptParser::parse(text));
}

void QuickScriptController::synchronize(const QString& text, QList<ComicScriptElement> elements)
{
    // The text and lines assigned here replace whatever a running parse was for; a group that
    // only waited for that parse ends now.
    dropBackgroundParse();
    if (std::exchange(m_endWhenParsed, false))
        call(m_callbacks.onEndEditing);
    // The editor reports the assigned text back within the signal below, so the flag only has to
    // last as long as the emission.
    m_isSynchronizing = true;
    m_rawText = text;
    m_elements = std::move(elements);
    emit rawTextAssigned(m_rawText);
    emit elementsChanged();
    m_isSynchronizing = false;
}

ComicScript QuickScriptController::reportedScript() const
{
    return ComicScript{m_rawText, m_elements, m_script ? m_script->styleIDsByKind : std::nullopt};
}

std::optional<QUuid> QuickScriptController::chosenStyleID(ComicScriptElementKind kind) const
{
    return m_script ? m_script->styleID(kind) : std::nullopt;
}

QString QuickScriptController::styleName(ComicScriptElementKind kind) const
{
    const std::optional<QUuid> chosen = chosenStyleID(kind);
    if (chosen)
        for (const ComicElementStyle& style : m_styles)
            if (style.id == *chosen)
                return style.name;
    return automaticStyleName;
}

void QuickScriptController::chooseStyle(ComicScriptElementKind kind, std::optional<QUuid> styleID)
{
    call(m_callbacks.onStyleChange, kind, styleID);
}

void QuickScriptController::insert(ComicScriptElement element)
{
    // The element is a copy: ending the group may rebuild the rows that hold it.
    finishPendingEdit();
    call(m_callbacks.onInsert, element);
}

void QuickScriptController::close()
{
    finishPendingEdit();
    call(m_callbacks.onClose);
}

QList<ComicScriptElement> keepingScriptElementIDs(QList<ComicScriptElement> parsed,
                                                  const QList<ComicScriptElement>& previous)
{
    for (qsizetype index = 0; index < parsed.size() && index < previous.size(); ++index)
        if (previous[index].kind == parsed[index].kind)
            parsed[index].id = previous[index].id;
    return parsed;
}
