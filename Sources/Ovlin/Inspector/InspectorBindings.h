#pragma once

#include <QString>
#include <optional>

#include "Document/Binding.h"
#include "Model/ComicEnums.h"

// The adapters between the inspector's controls and the model. A control never holds a value of
// its own: it reads through a binding when it is refreshed and writes through it when the user
// changes it.

// One field of a value reached through `owner`: reading reads the owner, writing reads it afresh,
// changes the field and writes the whole owner back.
template <typename Owner, typename Field>
Binding<Field> memberBinding(const Binding<Owner>& owner, Field Owner::*member)
{
    return Binding<Field>([owner, member] { return owner.get().*member; },
                          [owner, member](const Field& value) {
                              Owner changed = owner.get();
                              changed.*member = value;
                              return owner.set(changed);
                          });
}

// An optional model field shown by a control that needs a value: an absent field reads as
// `defaultValue`, and every write stores a present value, even one equal to the default. Reading
// never writes, and nothing here makes a field absent again.
template <typename T>
Binding<T> optionalValueBinding(const Binding<std::optional<T>>& field, const T& defaultValue)
{
    return Binding<T>([field, defaultValue] { return field.get().value_or(defaultValue); },
                      [field](const T& value) { return field.set(std::optional<T>(value)); });
}

// Absent reads as off.
inline Binding<bool> optionalBoolBinding(const Binding<std::optional<bool>>& field)
{
    return optionalValueBinding(field, false);
}

inline Binding<qint64> optionalIntBinding(const Binding<std::optional<qint64>>& field,
                                          qint64 defaultValue)
{
    return optionalValueBinding(field, defaultValue);
}

inline Binding<double> optionalDoubleBinding(const Binding<std::optional<double>>& field,
                                             double defaultValue)
{
    return optionalValueBinding(field, defaultValue);
}

// Absent reads as the enumeration's first case.
template <typename E>
Binding<E> optionalEnumBinding(const Binding<std::optional<E>>& field)
{
    return optionalValueBinding(field, allCases<E>().first());
}

inline Binding<ComicPageTexture> optionalTextureBinding(
    const Binding<std::optional<ComicPageTexture>>& field)
{
    return optionalEnumBinding(field);
}

// The label of a picker entry for an enumeration without display names: its raw value with the
// first letter in upper case and every other in lower case ("cleanPaper" shows "Cleanpaper").
inline QString pickerLabel(const QString& rawValue)
{
    return rawValue.left(1).toUpper() + rawValue.mid(1).toLower();
}

template <typename E>
QString pickerLabel(E value)
{
    return pickerLabel(rawValue(value));
}

// An optional text shown by a control that needs one: absent reads as the empty text, and the
// empty text is written as absent.
inline Binding<QString> optionalStringBinding(const Binding<std::optional<QString>>& field)
{
    return Binding<QString>([field] { return field.get().value_or(QString()); },
                            [field](const QString& text) {
                                return field.set(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
                            });
}
