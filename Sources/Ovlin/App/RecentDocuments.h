#pragma once

#include <QObject>
#include <QStringList>

// The packages opened or saved last, newest first, kept in the user's settings and shared by
// every window's Open Recent menu. The settings file is outside input: only absolute paths are
// listed, each once, at most `maximumCount` of them.
class RecentDocuments : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype maximumCount = 10;
    static inline const QString settingsKey = QStringLiteral("recentDocuments");

    // The one list of the process.
    static RecentDocuments& shared();

    QStringList paths() const;
    // Puts `path` at the top (moving it there when it is listed already).
    void add(const QString& path);
    void remove(const QString& path);
    void clear();

signals:
    void changed();

private:
    explicit RecentDocuments(QObject* parent = nullptr) : QObject(parent) {}
    void store(const QStringList& paths);
};
