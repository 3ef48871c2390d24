#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "Document/ProjectChange.h"

// A read/write view on a value that lives elsewhere (the document's project, a page of it). Views
// are handed bindings instead of the owner, so that every write goes through the owner's setter.
// A default-made binding is empty: reading it is not allowed, and `bool(binding)` says so.
//
// A write says what became of it: a binding onto the project hands back the edit path's
// EditResult (written with what it changed, unchanged, or refused). A setter that reports nothing
// (a value held by the view or a test) counts as written, with what it changed unknown.
template <typename T>
class Binding {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<EditResult(const T&)>;

    Binding() = default;
    Binding(Getter getter, Setter setter) : m_get(std::move(getter)), m_set(std::move(setter)) {}
    template <typename PlainSetter,
              std::enable_if_t<std::is_void_v<std::invoke_result_t<PlainSetter&, const T&>>, int> = 0>
    Binding(Getter getter, PlainSetter setter)
        : m_get(std::move(getter)),
          m_set([setter = std::move(setter)](const T& value) {
              setter(value);
              return EditResult{EditResult::Outcome::written, QString(), ProjectChange()};
          })
    {
    }

    T get() const { return m_get(); }
    EditResult set(const T& value) const { return m_set(value); }

    explicit operator bool() const { return m_get && m_set; }

private:
    Getter m_get;
    Setter m_set;
};
