// Cutting a project document down to its first page, so that a large project can show that page
// while the whole text is still being decoded.

#include "ComicProjectJSON.h"

#include <cstring>

namespace {

// Walks the member structure of a JSON text without building any value: it finds where each
// top-level member and each item of the page list begin and end. Strings are passed over by
// their quotes and escapes, objects and lists by their brackets; nothing else is checked, which
// the strict decoding of the cut text (and of the whole) does.
class MemberScanner {
public:
    explicit MemberScanner(QByteArrayView text) : m_text(text) { }

    std::optional<QByteArray> firstPageDocument()
    {
        skipSpace();
        if (!take('{'))
            return std::nullopt;
        QByteArray members;
        std::optional<QByteArrayView> firstPage;
        bool hasTitle = false;
        skipSpace();
        if (take('}'))
            return std::nullopt;
        for (;;) {
            skipSpace();
            const qsizetype memberStart = m_at;
            const std::optional<QByteArrayView> key = string();
            if (!key)
                return std::nullopt;
            skipSpace();
            if (!take(':'))
                return std::nullopt;
            skipSpace();
            if (*key == QByteArrayView("\"pages\"")) {
                if (firstPage)
                    return std::nullopt; // a second page list: the whole decoding decides
                firstPage = firstItemOfList();
                if (!firstPage)
                    return std::nullopt;
                // What follows the page list is not read: the rest of the text is the other
                // pages, which is what this cut is for not waiting on.
                break;
            } else {
                hasTitle = hasTitle || *key == QByteArrayView("\"title\"");
                if (!skipValue())
                    return std::nullopt;
                if (!members.isEmpty())
                    members.append(',');
                members.append(m_text.sliced(memberStart, m_at - memberStart));
            }
            skipSpace();
            if (take('}'))
                break;
            if (!take(','))
                return std::nullopt;
        }
        if (!firstPage)
            return std::nullopt;
        if (!hasTitle) {
            // The title is written after the pages: the first page is shown untitled.
            if (!members.isEmpty())
                members.append(',');
            members.append("\"title\":\"\"");
        }
        QByteArray document;
        document.reserve(members.size() + firstPage->size() + 16);
        document.append('{').append(members);
        if (!members.isEmpty())
            document.append(',');
        document.append("\"pages\":[").append(*firstPage).append("]}");
        return document;
    }

private:
    bool atEnd() const { return m_at >= m_text.size(); }
    char peek() const { return atEnd() ? '\0' : m_text[m_at]; }

    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }

    void skipSpace()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\n' || peek() == '\r' || peek() == '\t'))
            ++m_at;
    }

    // A member name with its quotes. A name written with escapes is not taken apart here.
    std::optional<QByteArrayView> string()
    {
        const qsizetype start = m_at;
        if (!take('"'))
            return std::nullopt;
        while (!atEnd()) {
            const char c = m_text[m_at++];
            if (c == '"')
                return m_text.sliced(start, m_at - start);
            if (c == '\\')
                return std::nullopt;
        }
        return std::nullopt;
    }

    // Past the closing quote of a string whose opening quote was taken.
    bool skipStringBody()
    {
        while (!atEnd()) {
            const char c = m_text[m_at++];
            if (c == '"')
                return true;
            if (c == '\\')
                ++m_at;
        }
        return false;
    }

    bool skipValue()
    {
        if (take('"'))
            return skipStringBody();
        if (peek() == '{' || peek() == '[')
            return skipContainer();
        const qsizetype start = m_at;
        while (!atEnd() && !std::strchr(",}] \n\r\t", peek()))
            ++m_at;
        return m_at > start;
    }

    // An object or a list, brackets counted; strings are passed over whole, so that a bracket
    // inside one counts for nothing.
    bool skipContainer()
    {
        int depth = 0;
        while (!atEnd()) {
            const char c = m_text[m_at++];
            switch (c) {
            case '"':
                if (!skipStringBody())
                    return false;
                break;
            case '{':
            case '[':
                ++depth;
                break;
            case '}':
            case ']':
                if (--depth == 0)
                    return true;
                break;
            default:
                break;
            }
        }
        return false;
    }

    // The text of the list's first item.
    std::optional<QByteArrayView> firstItemOfList()
    {
        if (!take('['))
            return std::nullopt;
        skipSpace();
        if (peek() == ']')
            return std::nullopt;
        const qsizetype itemStart = m_at;
        if (!skipValue())
            return std::nullopt;
        return m_text.sliced(itemStart, m_at - itemStart);
    }

    QByteArrayView m_text;
    qsizetype m_at = 0;
};

}

namespace ComicProjectJSON {

std::optional<QByteArray> firstPageDocument(QByteArrayView utf8)
{
    return MemberScanner(utf8).firstPageDocument();
}

}
