#pragma once

#include <functional>
#include <utility>

// A read/write view on a value that lives elsewhere (the document's project, a page of it). Views
// are handed bindings instead of the owner, so that every write goes through the owner's setter.
// A default-made binding is empty: reading it is not allowed, and `bool(binding)` says so.
template <typename T>
class Binding {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    Binding() = default;
    Binding(Getter getter, Setter setter) : m_get(std::move(getter)), m_set(std::move(setter)) {}

    T get() const { return m_get(); }
    void set(const T& value) const { m_set(value); }

    explicit operator bool() const { return m_get && m_set; }

private:
    Getter m_get;
    Setter m_set;
};
