#pragma once

#include <QByteArray>
#include <functional>
#include <optional>

#include "ComicPackageError.h"
#include "ComicProject.h"
#include "FileTree.h"

// A project saved as a package directory:
//   "document.json"            the project document (Model/ComicProjectJSON.h)
//   "Assets/<id>.image"        one file per embedded image, named by the element's id in lower
//                              case, holding the bytes exactly as the element held them
//   "Recovery/document.json"   the same bytes as the top-level document, read when that one is
//                              missing or damaged
//   "preview.png"              a picture of the first page, when the caller supplied one
// The codec works on FileTree values only; Model/ComicPackageDisk.h moves them to and from disk.
namespace ComicProjectPackage {

inline const QString documentFileName = QStringLiteral("document.json");
inline const QString assetsFolderName = QStringLiteral("Assets");
inline const QString recoveryFolderName = QStringLiteral("Recovery");
inline const QString previewFileName = QStringLiteral("preview.png");

// The package of a copy of `project`: migrated to the current format, stamped with the save
// time (ComicClock::now()) in modifiedAt, every element's image bytes moved to an asset file and
// referred to by its storage path "Assets/<name>". The caller's project is not changed.
//
// A saved package must open again, so the copy also loses the references that loading would
// refuse: a page element's attachedPanelID unless it is a balloon attached to a panel of its own
// page, and a page element's storage path that comes without image bytes. Elements that share an
// id but hold different bytes each keep their own image: the later ones are stored as
// "<id>-2.image", "<id>-3.image" and so on.
//
// Throws ComicJSONError when the project cannot be written (a number that is not finite).
FileTree encode(const ComicProject& project, const std::optional<QByteArray>& previewData = std::nullopt);

// The project of a package directory or of a bare project document, decoded, migrated to the
// current format, given its image bytes back from "Assets" and validated for loading.
//
// A directory is read from its "document.json", or from "Recovery/document.json" when the main
// copy is absent, unreadable, damaged or of a newer format; only the recovery copy's failure is
// reported. An image is looked up by the last piece of its storage path inside "Assets" only;
// an element whose file is absent or unreadable loads without bytes, which validation refuses for
// a page element (missingImageAsset) and accepts for a master page element. Only the files the
// document names are read, each once, and only within the load limits: a page image file above
// maximumEmbeddedImageBytes counts as missing, and page images beyond maximumProjectImageBytes
// stop the load (projectImagesTooLarge); a master page image beyond its limits is left out.
//
// Throws PackageError (missingManifest: neither a readable file nor a directory; corruptManifest:
// a directory without a recovery copy whose main copy cannot be used; unsupportedVersion),
// ComicJSONError, or ComicProjectValidationError. Every message is a sentence for the user.
//
// `firstPageRead`, when given, is called (on the decoding thread) before the whole document is
// decoded, with a project that holds only the document's first page and the members written
// before the pages (ComicProjectJSON::firstPageDocument), its images attached and checked as a
// project of one page: a large project can show that page while the rest is read. In a package
// the page is cut from the beginning of the main document, read before the rest of it
// (FileTree::regularFileHead()), so the handler runs before the whole text is read; the rest is
// read once it returns. It is not called when the first page cannot be told apart, would not load
// on its own or does not end within the document's first 16 MiB. It is a preview only: the whole
// project, or the error that refuses it, follows, and a refused project is refused whole.
using FirstPageHandler = std::function<void(const ComicProject& firstPage)>;
ComicProject decode(const FileTree& tree, const FirstPageHandler& firstPageRead = {});

}
