#pragma once

#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QSharedData>
#include <initializer_list>
#include <iterator>

#include "ComicElement.h"

// The elements of a page, back to front, as a value. Each element is held once and shared by
// every copy of the list: copying a page copies a pointer an element, and writing one element
// copies that element alone. A drag frame on a page of a thousand elements therefore stores one
// new element, and the undo steps, views and checks holding earlier copies keep theirs. Two
// lists that share an element give it the same address, so comparing them
// (ComicElement::operator==) and telling which elements an edit wrote (sharesElementAt) costs a
// pointer comparison for every element the edit left alone.
//
// Reading never copies, whether the list is const or not: operator[], first(), last() and plain
// iteration hand out const elements. Writing is always asked for by name — writable(index),
// writableElement(id), writeWhere(...) or forWriting() — so a read cannot unshare an element by
// accident.
class ComicElementList {
    struct Node : QSharedData {
        explicit Node(const ComicElement& value) : element(value) {}
        explicit Node(ComicElement&& value) : element(std::move(value)) {}
        ComicElement element;
    };
    using NodePointer = QExplicitlySharedDataPointer<Node>;

public:
    using value_type = ComicElement;
    using size_type = qsizetype;
    using difference_type = qsizetype;
    using reference = ComicElement&;
    using const_reference = const ComicElement&;

    // Random-access iterators. Plain iteration reads, whether the list is const or not; the
    // writing iterators of forWriting() hand out a writable element, copying it first when
    // another list shares it.
    template <bool IsConst>
    class Iterator {
        using List = std::conditional_t<IsConst, const ComicElementList, ComicElementList>;

    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = ComicElement;
        using difference_type = qsizetype;
        using reference = std::conditional_t<IsConst, const ComicElement&, ComicElement&>;
        using pointer = std::conditional_t<IsConst, const ComicElement*, ComicElement*>;

        Iterator() = default;
        Iterator(List* list, qsizetype index) : m_list(list), m_index(index) {}
        // A mutable iterator converts to a const one.
        template <bool OtherConst, typename = std::enable_if_t<IsConst && !OtherConst>>
        Iterator(const Iterator<OtherConst>& other) : m_list(other.m_list), m_index(other.m_index) {}

        reference operator*() const { return element(m_index); }
        pointer operator->() const { return &element(m_index); }
        reference operator[](qsizetype offset) const { return element(m_index + offset); }

        Iterator& operator++() { ++m_index; return *this; }
        Iterator operator++(int) { Iterator old = *this; ++m_index; return old; }
        Iterator& operator--() { --m_index; return *this; }
        Iterator operator--(int) { Iterator old = *this; --m_index; return old; }
        Iterator& operator+=(qsizetype offset) { m_index += offset; return *this; }
        Iterator& operator-=(qsizetype offset) { m_index -= offset; return *this; }
        friend Iterator operator+(Iterator it, qsizetype offset) { return it += offset; }
        friend Iterator operator+(qsizetype offset, Iterator it) { return it += offset; }
        friend Iterator operator-(Iterator it, qsizetype offset) { return it -= offset; }
        friend qsizetype operator-(const Iterator& a, const Iterator& b) { return a.m_index - b.m_index; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_index == b.m_index; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.m_index <=> b.m_index; }

        qsizetype index() const { return m_index; }
        List* list() const { return m_list; }

    private:
        reference element(qsizetype index) const
        {
            if constexpr (IsConst)
                return m_list->at(index);
            else
                return m_list->writable(index);
        }

        template <bool>
        friend class Iterator;
        List* m_list = nullptr;
        qsizetype m_index = 0;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    ComicElementList() = default;
    ComicElementList(std::initializer_list<ComicElement> elements);
    // `count` positions holding one element (each copied on its first write).
    ComicElementList(qsizetype count, const ComicElement& element);
    // From a plain list (a clipboard's or a template's elements): each element is taken into
    // the list once.
    ComicElementList(const QList<ComicElement>& elements);
    template <typename InputIterator,
              typename = std::enable_if_t<std::is_convertible_v<
                  typename std::iterator_traits<InputIterator>::reference, const ComicElement&>>>
    ComicElementList(InputIterator first, InputIterator last)
    {
        for (; first != last; ++first)
            appendFrom(first);
    }

    // A plain list holding copies of the elements.
    QList<ComicElement> toList() const;

    qsizetype size() const { return m_nodes.size(); }
    qsizetype count() const { return m_nodes.size(); }
    qsizetype length() const { return m_nodes.size(); }
    bool isEmpty() const { return m_nodes.isEmpty(); }
    bool empty() const { return m_nodes.isEmpty(); }
    void reserve(qsizetype size) { m_nodes.reserve(size); }
    void clear() { m_nodes.clear(); }
    // Cuts the list to `size`, or fills it up with default elements.
    void resize(qsizetype size);

    const ComicElement& at(qsizetype index) const { return m_nodes.at(index)->element; }
    // The element at `index`, or a default one past the ends.
    ComicElement value(qsizetype index) const { return index >= 0 && index < size() ? at(index) : ComicElement(); }
    const ComicElement& operator[](qsizetype index) const { return at(index); }
    const ComicElement& first() const { return at(0); }
    const ComicElement& last() const { return at(size() - 1); }
    const ComicElement& constFirst() const { return first(); }
    const ComicElement& constLast() const { return last(); }
    // The element at `index`, writable: copied first when another list still shares it, so
    // call it only for an element the caller changes.
    ComicElement& writable(qsizetype index);

    // Whether the element at `index` is the very element `other` holds at `otherIndex`: neither
    // list wrote it since one was copied from the other.
    bool sharesElementAt(qsizetype index, const ComicElementList& other, qsizetype otherIndex) const
    {
        return m_nodes.at(index).data() == other.m_nodes.at(otherIndex).data();
    }
    // Calls `visit(index)` for each position whose element is not the one `before` holds there
    // and returns true; returns false, visiting nothing, when the lists differ in length. Reads
    // no element: a page of a thousand elements of which one was written costs a thousand
    // pointer comparisons.
    template <typename Visit>
    bool forEachWrittenSince(const ComicElementList& before, Visit visit) const
    {
        if (size() != before.size())
            return false;
        for (qsizetype index = 0; index < size(); ++index)
            if (!sharesElementAt(index, before, index))
                visit(index);
        return true;
    }
    // Whether the two lists are one list value: nothing was added, removed, moved or written.
    bool isSharedWith(const ComicElementList& other) const { return m_nodes.isSharedWith(other.m_nodes); }

    void append(const ComicElement& element) { m_nodes.append(NodePointer(new Node(element))); }
    void append(ComicElement&& element) { m_nodes.append(NodePointer(new Node(std::move(element)))); }
    // Takes elements of another list in, shared with it.
    void append(const ComicElementList& elements) { m_nodes.append(elements.m_nodes); }
    void appendShared(const ComicElementList& from, qsizetype index) { m_nodes.append(from.m_nodes.at(index)); }
    friend ComicElementList operator+(ComicElementList a, const ComicElementList& b)
    {
        a.append(b);
        return a;
    }
    ComicElementList& operator+=(const ComicElement& element) { append(element); return *this; }
    ComicElementList& operator+=(const ComicElementList& elements) { append(elements); return *this; }
    ComicElementList& operator<<(const ComicElement& element) { append(element); return *this; }
    void push_back(const ComicElement& element) { append(element); }
    void push_back(ComicElement&& element) { append(std::move(element)); }
    void prepend(const ComicElement& element) { insert(0, element); }
    void insert(qsizetype index, const ComicElement& element) { m_nodes.insert(index, NodePointer(new Node(element))); }
    void removeAt(qsizetype index) { m_nodes.removeAt(index); }
    void remove(qsizetype index, qsizetype count = 1) { m_nodes.remove(index, count); }
    void removeFirst() { m_nodes.removeFirst(); }
    void removeLast() { m_nodes.removeLast(); }
    ComicElement takeAt(qsizetype index);
    void move(qsizetype from, qsizetype to) { m_nodes.move(from, to); }
    void swapItemsAt(qsizetype i, qsizetype j) { m_nodes.swapItemsAt(i, j); }
    // `size` positions holding one element (each copied on its first write).
    void fill(const ComicElement& element, qsizetype size);
    template <typename Predicate>
    qsizetype removeIf(Predicate predicate)
    {
        return m_nodes.removeIf([&predicate](const NodePointer& node) { return predicate(std::as_const(node->element)); });
    }
    ComicElementList mid(qsizetype position, qsizetype length = -1) const;

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    const_reverse_iterator crbegin() const { return rbegin(); }
    const_reverse_iterator crend() const { return rend(); }
    const_iterator erase(const_iterator first, const_iterator last);
    const_iterator erase(const_iterator position) { return erase(position, position + 1); }

    // Every element, writable: `for (ComicElement& element : list.forWriting())`. Each element
    // the loop reaches becomes this list's own, so loops that write only some elements should
    // use writeWhere or write through writable(index).
    struct Writing {
        ComicElementList* list;
        iterator begin() const { return {list, 0}; }
        iterator end() const { return {list, list->size()}; }
    };
    Writing forWriting() { return {this}; }
    // The first element with `id`, writable (the others stay shared); null when there is none.
    ComicElement* writableElement(const QUuid& id);
    // Writes the elements `picks` chooses (read without copying) through `write`; the others
    // stay shared.
    template <typename Picks, typename Write>
    void writeWhere(Picks picks, Write write)
    {
        for (qsizetype index = 0; index < size(); ++index)
            if (picks(at(index)))
                write(writable(index));
    }

    bool operator==(const ComicElementList& other) const;

private:
    // Elements of another list are taken in shared; others are copied in.
    void appendFrom(const const_iterator& it) { appendShared(*it.list(), it.index()); }
    void appendFrom(const iterator& it) { appendShared(*it.list(), it.index()); }
    void appendFrom(const const_reverse_iterator& it) { appendFrom(std::prev(it.base())); }
    template <typename Other>
    void appendFrom(const Other& it) { append(*it); }

    QList<NodePointer> m_nodes;
};
