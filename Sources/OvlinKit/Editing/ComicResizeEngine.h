#pragma once

#include <initializer_list>
#include <optional>
#include <QtGlobal>

#include "Model/CanvasGeometry.h"

// The edges of a frame that a resize gesture drags: a set of bits over a signed raw value.
// Bits outside the four named ones stay in the value; the resize engine ignores them.
struct ComicResizeEdges {
    qint64 rawValue = 0;

    static const ComicResizeEdges left;
    static const ComicResizeEdges right;
    static const ComicResizeEdges top;
    static const ComicResizeEdges bottom;

    constexpr ComicResizeEdges() = default;
    constexpr explicit ComicResizeEdges(qint64 raw) : rawValue(raw) { }
    // A list of members, or-ed together: ComicResizeEdges{ComicResizeEdges::left, ComicResizeEdges::top}.
    constexpr ComicResizeEdges(std::initializer_list<ComicResizeEdges> members)
    {
        for (auto member : members)
            rawValue |= member.rawValue;
    }

    constexpr bool isEmpty() const { return rawValue == 0; }
    constexpr bool contains(ComicResizeEdges member) const
    {
        return (rawValue & member.rawValue) == member.rawValue;
    }
    constexpr ComicResizeEdges united(ComicResizeEdges o) const { return ComicResizeEdges(rawValue | o.rawValue); }
    constexpr ComicResizeEdges intersected(ComicResizeEdges o) const { return ComicResizeEdges(rawValue & o.rawValue); }
    constexpr ComicResizeEdges symmetricDifference(ComicResizeEdges o) const { return ComicResizeEdges(rawValue ^ o.rawValue); }
    constexpr ComicResizeEdges subtracting(ComicResizeEdges o) const { return ComicResizeEdges(rawValue & ~o.rawValue); }
    constexpr bool isSubset(ComicResizeEdges o) const { return subtracting(o).isEmpty(); }
    constexpr bool isSuperset(ComicResizeEdges o) const { return o.isSubset(*this); }
    constexpr bool isDisjoint(ComicResizeEdges o) const { return intersected(o).isEmpty(); }

    // Whether the member was absent (insert) or present (remove) before.
    constexpr bool insert(ComicResizeEdges member)
    {
        const bool inserted = !contains(member);
        rawValue |= member.rawValue;
        return inserted;
    }
    constexpr bool remove(ComicResizeEdges member)
    {
        const bool removed = !isDisjoint(member);
        rawValue &= ~member.rawValue;
        return removed;
    }
    // Inserts the member unconditionally; returns the part of it that was already present, or
    // nothing when none of it was.
    constexpr std::optional<ComicResizeEdges> update(ComicResizeEdges member)
    {
        const ComicResizeEdges present = intersected(member);
        rawValue |= member.rawValue;
        return present.isEmpty() ? std::nullopt : std::optional(present);
    }
    constexpr void formUnion(ComicResizeEdges o) { rawValue |= o.rawValue; }
    constexpr void formIntersection(ComicResizeEdges o) { rawValue &= o.rawValue; }
    constexpr void formSymmetricDifference(ComicResizeEdges o) { rawValue ^= o.rawValue; }
    constexpr void subtract(ComicResizeEdges o) { rawValue &= ~o.rawValue; }

    constexpr ComicResizeEdges operator|(ComicResizeEdges o) const { return united(o); }
    constexpr ComicResizeEdges operator&(ComicResizeEdges o) const { return intersected(o); }
    constexpr ComicResizeEdges operator^(ComicResizeEdges o) const { return symmetricDifference(o); }
    constexpr ComicResizeEdges operator-(ComicResizeEdges o) const { return subtracting(o); }

    constexpr bool operator==(const ComicResizeEdges&) const = default;
};

inline constexpr ComicResizeEdges ComicResizeEdges::left{qint64(1)};
inline constexpr ComicResizeEdges ComicResizeEdges::right{qint64(2)};
inline constexpr ComicResizeEdges ComicResizeEdges::top{qint64(4)};
inline constexpr ComicResizeEdges ComicResizeEdges::bottom{qint64(8)};

// The new frame when edges of a frame are dragged: each dragged edge follows the pointer's
// translation, stops at the page's edge, and stays at least the minimum size away from the
// opposite edge (the minimum size wins over the page edge).
namespace ComicResizeEngine {

// The frame comes back unchanged when the translation or the page size is not finite, or when
// minimumSize is not a positive finite number.
CanvasRect resized(const CanvasRect& frame, ComicResizeEdges edges, CanvasPoint translation,
                   CanvasSize pageSize, double minimumSize);

// What a resize leaves of the whole frame, its undragged edges too: the left and top edges on
// the page, the right and bottom edges cut at the page's, and at least minimumSize on each axis
// (which reaches past the right or bottom edge only on a page smaller than that). A frame that
// started on the page and at least minimumSize in each direction comes back as it is; one that
// started partly off the page or smaller is brought back by the first change of the gesture.
CanvasRect keptOnPage(const CanvasRect& frame, CanvasSize pageSize, double minimumSize);

}
