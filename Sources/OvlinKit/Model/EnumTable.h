#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <optional>

#include "ComicLocalization.h"

// One table per enumeration: each row holds the case, its stored raw value and, where the
// enumeration has them, its English display name and symbol name. Every enumeration of the
// model specialises EnumTraits<E> with
//     static constexpr std::array<EnumRow<E>, N> rows = {...};   // in declaration order
//     static constexpr bool translated = true/false;            // display names looked up?
// and gets raw-value conversion, exact construction and display names from the functions below.
template <typename E>
struct EnumRow {
    E value;
    const char* raw;
    const char* displayName = nullptr;
    const char* symbolName = nullptr;
};

template <typename E>
struct EnumTraits;

template <typename E>
const EnumRow<E>* enumRow(E value)
{
    for (const auto& row : EnumTraits<E>::rows)
        if (row.value == value)
            return &row;
    return nullptr;
}

template <typename E>
QString rawValue(E value)
{
    const auto* row = enumRow(value);
    return row ? QString::fromLatin1(row->raw) : QString();
}

// Exact, case-sensitive construction from a stored raw value.
template <typename E>
std::optional<E> enumFromRaw(QStringView raw)
{
    for (const auto& row : EnumTraits<E>::rows)
        if (raw == QLatin1String(row.raw))
            return row.value;
    return std::nullopt;
}

template <typename E>
QList<E> allCases()
{
    QList<E> cases;
    cases.reserve(qsizetype(EnumTraits<E>::rows.size()));
    for (const auto& row : EnumTraits<E>::rows)
        cases.append(row.value);
    return cases;
}

template <typename E>
QString displayName(E value)
{
    const auto* row = enumRow(value);
    if (!row || !row->displayName)
        return rawValue(value);
    const QString english = QString::fromUtf8(row->displayName);
    return EnumTraits<E>::translated ? ComicLocalization::text(english) : english;
}

template <typename E>
QString symbolName(E value)
{
    const auto* row = enumRow(value);
    return row && row->symbolName ? QString::fromLatin1(row->symbolName) : QString();
}
