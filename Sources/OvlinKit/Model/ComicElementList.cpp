/*
 * Stores a page's elements as pointers to shared nodes, so copying or slicing a list copies
 * pointers only. Writes go through writable(), which separates the pointer list and then the one
 * node, while removals touch just the pointers.
 */
#include "ComicElementList.h"

ComicElementList::ComicElementList(std::initializer_list<ComicElement> elements)
{
    m_nodes.reserve(qsizetype(elements.size()));
    for (const ComicElement& element : elements)
        append(element);
}

ComicElementList::ComicElementList(qsizetype count, const ComicElement& element)
{
    fill(element, count);
}

ComicElementList::ComicElementList(const QList<ComicElement>& elements)
{
    m_nodes.reserve(elements.size());
    for (const ComicElement& element : elements)
        append(element);
}

QList<ComicElement> ComicElementList::toList() const
{
    QList<ComicElement> elements;
    elements.reserve(size());
    for (const NodePointer& node : m_nodes)
        elements.append(node->element);
    return elements;
}

ComicElement& ComicElementList::writable(qsizetype index)
{
    // First the list of pointers becomes this list's own, then the element, when another list
    // still holds it.
    NodePointer& node = m_nodes[index];
    // This pointer type never detaches by itself; without the call, the write would show in every
    // list sharing the node.
    node.detach();
    return node->element;
}

void ComicElementList::resize(qsizetype size)
{
    // Growing goes through append() instead, because m_nodes.resize() would add null pointers that
    // at() then dereferences.
    if (size < this->size())
        m_nodes.resize(size);
    while (this->size() < size)
        append(ComicElement());
}

ComicElement* ComicElementList::writableElement(const QUuid& id)
{
    // The search reads through at(), so only the match is unshared.
    for (qsizetype index = 0; index < size(); ++index)
        if (at(index).id == id)
            return &writable(index);
    return nullptr;
}

ComicElement ComicElementList::takeAt(qsizetype index)
{
    // Copied out first, since the removal may free the node.
    ComicElement element = at(index);
    m_nodes.removeAt(index);
    return element;
}

void ComicElementList::fill(const ComicElement& element, qsizetype size)
{
    // Allocates one node for all positions: after fill(e, 3), writable(1) copies it for position 1
    // while 0 and 2 still share.
    m_nodes.fill(NodePointer(new Node(element)), size);
}

ComicElementList ComicElementList::mid(qsizetype position, qsizetype length) const
{
    ComicElementList part;
    part.m_nodes = m_nodes.mid(position, length);
    return part;
}

ComicElementList::const_iterator ComicElementList::erase(const_iterator first, const_iterator last)
{
    const qsizetype index = first.index();
    m_nodes.remove(index, last.index() - index);
    // The index now holds what followed the removed range: erasing 2 up to 4 returns 2, where the
    // old element 4 sits.
    return {this, index};
}

bool ComicElementList::operator==(const ComicElementList& other) const
{
    if (m_nodes.isSharedWith(other.m_nodes))
        return true;
    if (size() != other.size())
        return false;
    for (qsizetype index = 0; index < size(); ++index)
        if (!(at(index) == other.at(index)))
            return false;
    return true;
}
