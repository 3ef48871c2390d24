#pragma once

#include <QSet>

#include "ComicElementList.h"

// Defined with the arrangement operations in Editing/ComicArrangement.h.
enum class ComicAlignment;
enum class ComicDistributionAxis;

// One page. Elements run back to front: the last one is frontmost.
struct ComicPage {
    QUuid id;                                   // 1
    QString name;                               // 2
    double width = 612;                         // 3
    double height = 792;                        // 4
    QString backgroundHex;                      // 5
    ComicElementList elements;                  // 6
    std::optional<QUuid> masterPageID;          // 7
    std::optional<QUuid> spreadIdentifier;      // 8
    std::optional<double> bleed;                // 9
    std::optional<double> safeAreaInset;        // 10
    std::optional<ComicPageTexture> texture;    // 11
    std::optional<QList<ComicGuide>> guides;    // 12

    bool operator==(const ComicPage&) const = default;

    // "Page <number>", 612 x 792, white, bleed 0, inset 18, an empty guide list, no elements.
    static ComicPage blank(qint64 number);
    // The first page of a new document; built once, the same value (ids included) on every read.
    static const ComicPage& sample();

    // Fresh ids for the page, its guides and its elements; attachments follow their panel (or are
    // cleared when it is not on the page), groups and caption threads stay shared under new ids.
    void regenerateIdentifiers();
    // "Page " and decimal digits, nothing else: renumbering rewrites such names by position.
    bool usesAutomaticName() const;

    // The panel a picture goes into: the preferred one when it is a panel on the page, else the
    // backmost panel without an image; none when no panel takes it (ComicImagePlacement.cpp).
    const ComicElement* panelForImage(const std::optional<QUuid>& preferredPanelID) const;
    // Puts image bytes into panelForImage(); the panel's id, or nothing when no panel took it.
    std::optional<QUuid> placeImageInPanel(const QByteArray& data,
                                           const std::optional<QUuid>& preferredPanelID,
                                           ComicImageContentMode contentMode);
    // The frontmost panel whose shape holds the point, skipping `excluding`; other kinds never
    // stop the search.
    std::optional<QUuid> panelID(CanvasPoint point,
                                 const std::optional<QUuid>& excluding = std::nullopt) const;

    // Editing operations (Sources/OvlinKit/Editing/). Selections are sets of element ids; the
    // elements acted on are taken in drawing order and ids that name no element are ignored.

    // Hit testing: visible elements under a point, frontmost first; the click-through step
    // from `current`; a selection plus the elements attached to its panels.
    QList<QUuid> elementIDs(CanvasPoint point) const;
    std::optional<QUuid> nextElementID(CanvasPoint point, const std::optional<QUuid>& current) const;
    QSet<QUuid> elementIDsMovingWithSelection(const QSet<QUuid>& selection) const;

    // Ruler guides; addGuide returns nothing when it refuses.
    std::optional<QUuid> addGuide(ComicGuideAxis axis, double position);
    void moveGuide(const QUuid& guideID, double position);
    void removeGuide(const QUuid& guideID);
    void removeAllGuides();

    // Copies and removal. Callers check ComicProject::canAddElements before adding.
    QSet<QUuid> insertCopies(const ComicElementList& sources, CanvasPoint offset);
    QSet<QUuid> duplicateElements(const QSet<QUuid>& ids, CanvasPoint offset);
    void removeElements(const QSet<QUuid>& ids);
    // Clears every attachment that does not name a panel on this page, since loading refuses
    // them; runs after any removal of elements.
    void detachFromMissingPanels();

    // Groups and locks. The members of an element's group are the ids of every page element
    // sharing its groupID, the element's own id included; an element without a group, or not on
    // the page, is its own only member. Clicks select them together and drags move them together.
    QSet<QUuid> groupMemberIDs(const QUuid& id) const;
    std::optional<QUuid> groupElements(const QSet<QUuid>& ids);
    void ungroupElements(const QSet<QUuid>& ids);
    void setLocked(bool locked, const QSet<QUuid>& ids);

    // Caption threads (Editing/ComicCaptionThreads.cpp): captions of the page that share a
    // captionThreadID, ordered by captionThreadOrder (absent counts as 0), through which one text
    // runs. Connecting numbers the selected captions 1, 2, 3... in reading order under a new
    // thread id (nothing, page unchanged, for fewer than two captions); disconnecting clears the
    // thread of every element whose thread has a selected member. Reflowing pours the thread's
    // words, whitespace collapsed to single spaces, through its captions as far as each fits, and
    // returns what is left over (flagging the last caption) or, preserving, appends it to the
    // highest-numbered caption.
    std::optional<QUuid> connectCaptionThread(const QSet<QUuid>& ids);
    void disconnectCaptionThread(const QSet<QUuid>& ids);
    QString reflowCaptionThread(const QUuid& threadID);
    void reflowCaptionThreadPreservingOverflow(const QUuid& threadID);

    // Nudge, align, distribute and stacking order.
    void nudge(const QSet<QUuid>& ids, double x, double y);
    void align(const QSet<QUuid>& ids, ComicAlignment alignment);
    void distribute(const QSet<QUuid>& ids, ComicDistributionAxis axis);
    void moveElements(const QSet<QUuid>& ids, bool toFront);

    // A plain balloon grouped behind a lettering element; the balloon's and the lettering's ids.
    // It adds one element: callers check ComicProject::canAddElements(1) first.
    std::optional<QSet<QUuid>> envelopLettering(const QUuid& letteringID);

    // Replaces the upright rectangular panels of a group by one panel outlined by their union,
    // difference, intersection or exclusive-or; its id, or nothing (page unchanged) when the
    // operation cannot be applied (Editing/ComicShapeOperations.cpp).
    std::optional<QUuid> applyShapeOperation(const QUuid& groupID, ComicShapeOperation operation);
};

// A page that other pages may show behind their own elements.
struct ComicMasterPage {
    QUuid id;
    QString name;
    ComicElementList elements;

    bool operator==(const ComicMasterPage&) const = default;
};

// A page the user saved as a template. Brace initialisation stores the fields unchanged (as
// decoding does); fromPage cleans the page first.
struct ComicCustomPageTemplate {
    QUuid id;
    QString name;
    ComicPage page;

    bool operator==(const ComicCustomPageTemplate&) const = default;

    // A template of `page` named `name` trimmed: the page is renamed "Template", loses its master
    // page, spread, image and sticker elements and every element's image, asset and script link,
    // and gets fresh ids (ComicMasterPage.cpp).
    static ComicCustomPageTemplate fromPage(QUuid id, const QString& name, const ComicPage& page);
    // A copy of the page with fresh ids, named "Page <number>".
    ComicPage makePage(qint64 number) const;
};
