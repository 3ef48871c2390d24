#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Every failure the framework reports derives from ComicError; its message is the whole
// user-facing sentence.
class ComicError : public std::exception {
public:
    explicit ComicError(QString message)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8()) { }

    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Cancellation of long work (export, photo loading) is not a failure: callers end silently.
class ComicCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};
