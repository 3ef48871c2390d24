/*
 * Exercises saving a comic project to a file tree and loading it back, without touching a disk.
 * Small builders make projects and hand-assembled trees. Most tests then pass these through
 * ComicProjectPackage::encode, decode or both, and compare the result with asSaved, a table row or
 * the text of an error. The fixture pins the clock, so the date written on saving can be
 * predicted. The later tests swap plain files for files read on demand, whose callbacks append to
 * a shared list, so that the order of reads can be checked as well as the result.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <limits>

#include "Model/ComicEnvironment.h"
#include "Model/ComicProjectJSON.h"
#include "Model/ComicProjectPackage.h"
#include "Model/ComicProjectValidation.h"
#include "OvlinKit/TestSupport.h"

namespace {

using ComicProjectPackage::PackageError;
using VError = ComicProjectValidationError;

// It differs from the creation date below, so a save that failed to update the modification date
// would not pass the comparisons with asSaved. RoundTripMovesImagesIntoAssetsAndBack also expects
// it as text, 2026-03-04T05:06:07Z, so the two must change together.
const QDateTime saveTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
const QDateTime created(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::UTC);

// Replaces the clock's source for the length of one test. The source is global, so TearDown hands
// back an empty function to keep the fixed time from reaching tests outside this fixture.
class ComicProjectPackageTest : public ::testing::Test {
protected:
    void SetUp() override { ComicClock::setSource([] { return saveTime; }); }
    void TearDown() override { ComicClock::setSource({}); }
};

// Gives the name expected for an image whose element has an id of its own. When elements share an
// id but hold different images, encode adds a number before the suffix, and this helper no longer
// predicts the name.
QString assetNameOf(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toLower() + QStringLiteral(".image");
}

ComicElement panelWithImage(const QByteArray& bytes)
{
    ComicElement panel = ComicElement::make(ComicElementKind::panel, {300, 300});
    panel.replaceImageData(bytes, ComicImageContentMode::fill);
    return panel;
}

// One page with a panel holding an image, and a master page whose element holds another.
ComicProject projectWithImages()
{
    ComicPage page = ComicPage::blank(1);
    // The explicit length matters because the text holds a zero byte, where a constructor without
    // a length would stop. The literal spells 17 bytes, and its own terminating zero makes 18.
    // Together with the bytes above 127 this shows that images pass through as raw data, not as
    // text.
    page.elements.append(panelWithImage(QByteArray("\x89PNG page image\0\xff", 18)));
    ComicElement masterImage = ComicElement::make(ComicElementKind::image, {100, 100});
    masterImage.imageData = QByteArray("master image bytes");
    ComicProject project(2, QUuid::createUuid(), QStringLiteral("Comic"), created, created, {page});
    project.masterPages = QList<ComicMasterPage>{{QUuid::createUuid(), QStringLiteral("Master"), {masterImage}}};
    return project;
}

// What reading a saved package gives back: the project as saved, with the save time and each
// image's storage path.
ComicProject asSaved(ComicProject project)
{
    // Works on the by-value copy, so the caller's project stays as it was. The image bytes are
    // left in place beside the new path, because decode fills them in again from Assets.
    project.migrateToCurrentFormat();
    project.modifiedAt = saveTime;
    auto point = [](ComicElementList& elements) {
        for (ComicElement& e : elements.forWriting()) {
            // An element without bytes gets no asset on saving, so whatever path it already had is
            // left alone here.
            if (e.imageData)
                e.imageStoragePath = QStringLiteral("Assets/") + assetNameOf(e.id);
        }
    };
    for (ComicPage& page : project.pages)
        point(page.elements);
    if (project.masterPages) {
        for (ComicMasterPage& master : *project.masterPages)
            point(master.elements);
    }
    return project;
}

// Walks down one name at a time and returns an empty array when a step is missing, or when the end
// is a folder or an unreadable file. An empty result therefore does not tell these cases from an
// empty file.
QByteArray bytesAt(const FileTree& tree, const QStringList& path)
{
    std::optional<FileTree> node = tree;
    for (const QString& name : path) {
        node = node->child(name);
        if (!node)
            return {};
    }
    return node->regularFileContents().value_or(QByteArray());
}

QJsonObject documentOf(const FileTree& package)
{
    return QJsonDocument::fromJson(bytesAt(package, {QStringLiteral("document.json")})).object();
}

// Gives an empty list for a node that is not a folder. The expected lists in the tests rely on the
// keys coming in ascending character order, with capitals before small letters: Assets, Recovery,
// document.json.
QStringList namesIn(const FileTree& tree)
{
    return tree.children().value_or(FileTree::Children()).keys();
}

// The sentence of the error that decoding throws, or an empty text when it succeeds.
QString decodeFailure(const FileTree& tree)
{
    // Only ComicError and what derives from it is turned into text. Any other exception leaves
    // this helper and fails the calling test.
    try {
        ComicProjectPackage::decode(tree);
    } catch (const ComicError& error) {
        return error.message();
    }
    return {};
}

// An absent optional leaves its entry out altogether, and without recovery bytes there is no
// Recovery folder either. Assets is added in every case, so tests that need a tree without it
// build theirs by hand.
FileTree package(std::optional<QByteArray> main, std::optional<QByteArray> recovery,
                 FileTree::Children assets = {})
{
    FileTree::Children entries;
    if (main)
        entries.insert(QStringLiteral("document.json"), FileTree::file(*main));
    if (recovery)
        entries.insert(QStringLiteral("Recovery"),
                       FileTree::directory({{QStringLiteral("document.json"), FileTree::file(*recovery)}}));
    entries.insert(QStringLiteral("Assets"), FileTree::directory(assets));
    return FileTree::directory(entries);
}

// The smallest project that loads: one blank page and no elements. Each call draws a new id, so
// two projects with the same title are still not equal.
ComicProject titled(const QString& title)
{
    return ComicProject(2, QUuid::createUuid(), title, created, created, {ComicPage::blank(1)});
}

// Starts from a valid document and changes only the version number, so a refusal can be put down
// to the version and not to some other damage.
QByteArray documentWithVersion(qint64 version)
{
    QJsonObject root = QJsonDocument::fromJson(ComicProjectJSON::encodeDocument(titled(QStringLiteral("new")))).object();
    root.insert(QStringLiteral("formatVersion"), version);
    return QJsonDocument(root).toJson();
}

using OvlinTest::jsonFailureLead;

// Follows one page image and one master page image through a save. Their bytes must leave the
// JSON, land in Assets under the element's id, and be back in the elements after decoding. The
// main and recovery documents must be identical byte for byte.
TEST_F(ComicProjectPackageTest, RoundTripMovesImagesIntoAssetsAndBack)
{
    const ComicProject original = projectWithImages();
    // Copied before encode runs, so that a change made to the caller's project would show up in
    // the comparison below.
    const ComicProject untouched = original;
    const FileTree saved = ComicProjectPackage::encode(original);
    EXPECT_EQ(original, untouched) << "the caller's project keeps its date and its image bytes";

    EXPECT_EQ(namesIn(saved), (QStringList{"Assets", "Recovery", "document.json"}));
    const ComicElement& panel = original.pages[0].elements[0];
    const ComicElement& masterImage = (*original.masterPages)[0].elements[0];
    const QString panelAsset = assetNameOf(panel.id);
    EXPECT_EQ(panelAsset, panelAsset.toLower());
    QStringList assetNames{assetNameOf(masterImage.id), panelAsset};
    // The ids are random, so which of the two names comes first changes from run to run, while the
    // folder's keys come sorted.
    assetNames.sort();
    EXPECT_EQ(namesIn(*saved.child("Assets")), assetNames);
    EXPECT_EQ(bytesAt(saved, {"Assets", panelAsset}), *panel.imageData);
    EXPECT_EQ(bytesAt(saved, {"Assets", assetNameOf(masterImage.id)}), *masterImage.imageData);
    EXPECT_EQ(bytesAt(saved, {"Recovery", "document.json"}), bytesAt(saved, {"document.json"}));

    const QJsonObject document = documentOf(saved);
    const QJsonObject panelJson = document["pages"][0]["elements"][0].toObject();
    EXPECT_EQ(panelJson["imageStoragePath"].toString(), "Assets/" + panelAsset);
    EXPECT_FALSE(panelJson.contains("imageData"));
    EXPECT_EQ(document["modifiedAt"].toString(), "2026-03-04T05:06:07Z");

    EXPECT_EQ(ComicProjectPackage::decode(saved), asSaved(original));
}

TEST_F(ComicProjectPackageTest, LayoutWithoutImagesWithPreviewAndWithExtraEntries)
{
    const ComicProject project = titled(QStringLiteral("Plain"));
    const FileTree plain = ComicProjectPackage::encode(project);
    ASSERT_TRUE(plain.child("Assets"));
    EXPECT_TRUE(plain.child("Assets")->isDirectory());
    EXPECT_TRUE(namesIn(*plain.child("Assets")).isEmpty());
    EXPECT_FALSE(plain.child("preview.png"));

    const FileTree withPreview = ComicProjectPackage::encode(project, QByteArray("PNG"));
    EXPECT_EQ(bytesAt(withPreview, {"preview.png"}), "PNG");

    // Extends a copy of the saved package's entries, so the preview and the two unknown entries
    // are all present during the same decode.
    FileTree::Children entries = *withPreview.children();
    entries.insert("notes.txt", FileTree::file("anything"));
    entries.insert("Thumbnails", FileTree::directory({{"a", FileTree::file("b")}}));
    EXPECT_EQ(ComicProjectPackage::decode(FileTree::directory(entries)), asSaved(project));
}

TEST_F(ComicProjectPackageTest, VersionOneProjectIsWrittenMigrated)
{
    ComicProject old = titled(QStringLiteral("Old"));
    // Set after construction, since titled builds a project of version 2. Encode is then expected
    // to raise it to 2 and to write the settings that come with it.
    old.formatVersion = 1;
    const QJsonObject document = documentOf(ComicProjectPackage::encode(old));
    EXPECT_EQ(document["formatVersion"].toInt(), 2);
    EXPECT_TRUE(document.contains("documentSettings"));
    EXPECT_EQ(document["pages"][0]["bleed"].toDouble(), 0);
}

// Two elements sharing an id must not lose one of their images to the other.
TEST_F(ComicProjectPackageTest, ElementsSharingAnIdKeepTheirOwnImages)
{
    ComicProject project = titled(QStringLiteral("Twins"));
    // Three elements carry one id, but only two different images exist between them. The first two
    // can share a file, and the master page's element needs a second one.
    const ComicElement first = panelWithImage("first");
    ComicElement sameBytes = first;
    ComicElement otherBytes = first;
    otherBytes.imageData = QByteArray("second");
    project.pages[0].elements = {first, sameBytes};
    project.masterPages = QList<ComicMasterPage>{{QUuid::createUuid(), "M", {otherBytes}}};

    const FileTree saved = ComicProjectPackage::encode(project);
    const QString stem = first.id.toString(QUuid::WithoutBraces).toLower();
    // Two files for three elements: equal bytes are stored once, and the differing image gets the
    // number 2. The numbered name is listed first because a hyphen sorts before a full stop.
    EXPECT_EQ(namesIn(*saved.child("Assets")), (QStringList{stem + "-2.image", stem + ".image"}));

    const ComicProject reopened = ComicProjectPackage::decode(saved);
    EXPECT_EQ(reopened.pages[0].elements[0].imageData, QByteArray("first"));
    EXPECT_EQ(reopened.pages[0].elements[1].imageData, QByteArray("first"));
    EXPECT_EQ((*reopened.masterPages)[0].elements[0].imageData, QByteArray("second"));
}

// JSON has no way to write NaN, so encode must throw and not produce a document that could not be
// read back as the same project.
TEST_F(ComicProjectPackageTest, EncodingANumberThatIsNotFiniteFails)
{
    ComicProject project = projectWithImages();
    project.pages[0].elements.writable(0).rotationDegrees = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(ComicProjectPackage::encode(project), ComicJSONError);
}

// The last guard before writing: references that reading would refuse are dropped, so that
// what saves reopens; everything a reader accepts stays.
TEST_F(ComicProjectPackageTest, SavingDropsReferencesThatLoadingWouldRefuse)
{
    ComicProject project = titled(QStringLiteral("Guard"));
    project.pages.append(ComicPage::blank(2));
    ComicElement panel = ComicElement::make(ComicElementKind::panel, {200, 200});
    ComicElement otherPagePanel = ComicElement::make(ComicElementKind::panel, {200, 200});
    // Builds an element tied to a given panel id whether or not that makes sense, which is how the
    // broken references below come about.
    auto attached = [](ComicElementKind kind, const QUuid& panelID) {
        ComicElement e = ComicElement::make(kind, {200, 200});
        e.attachedPanelID = panelID;
        return e;
    };
    ComicElement pathWithoutBytes = ComicElement::make(ComicElementKind::image, {100, 100});
    pathWithoutBytes.imageStoragePath = QStringLiteral("Assets/gone.image");
    ComicElement masterPathWithoutBytes = pathWithoutBytes;

    // The positions matter, because the checks after reopening address these elements by index.
    // Only index 1 is a balloon attached to a panel on its own page; indexes 2 to 4 each break
    // that rule in a different way, and index 5 names an image without having its bytes.
    project.pages[0].elements = {
        panel,
        attached(ComicElementKind::balloon, panel.id),          // kept
        attached(ComicElementKind::balloon, QUuid::createUuid()), // its panel was removed
        attached(ComicElementKind::caption, panel.id),          // not a balloon
        attached(ComicElementKind::balloon, otherPagePanel.id), // a panel of another page
        pathWithoutBytes,
    };
    project.pages[1].elements = {otherPagePanel};
    project.masterPages = QList<ComicMasterPage>{{QUuid::createUuid(), "M", {masterPathWithoutBytes}}};
    // Proves that the project as built would be refused on loading. Without this the test could
    // pass although the guard had nothing to drop.
    ASSERT_THROW(project.validateForLoading(), VError);

    const ComicProject reopened = ComicProjectPackage::decode(ComicProjectPackage::encode(project));
    const ComicElementList& elements = reopened.pages[0].elements;
    EXPECT_EQ(elements[1].attachedPanelID, panel.id);
    EXPECT_FALSE(elements[2].attachedPanelID);
    EXPECT_FALSE(elements[3].attachedPanelID);
    EXPECT_FALSE(elements[4].attachedPanelID);
    EXPECT_FALSE(elements[5].imageStoragePath);
    EXPECT_EQ((*reopened.masterPages)[0].elements[0].imageStoragePath, QStringLiteral("Assets/gone.image"))
        << "a master page loads without its image, so its path is left for a later repair";
}

// Any fault in the main copy, be it damage, a version too new, an unreadable file or no file,
// makes decode turn to the recovery copy. The error depends on what is left: with no usable
// recovery file it is the corrupt manifest error, but with both copies present and bad it names
// the actual cause, such as version 3.
TEST_F(ComicProjectPackageTest, MainCopyOrRecoveryCopy)
{
    const QByteArray main = ComicProjectJSON::encodeDocument(titled("main"));
    const QByteArray recovery = ComicProjectJSON::encodeDocument(titled("recovery"));
    // Half of a JSON document lacks its closing brackets, so it cannot be parsed.
    const QByteArray corrupt = main.left(main.size() / 2);
    const QByteArray version3 = documentWithVersion(3);
    const QString corruptManifest = PackageError::corruptManifest().message();

    // A row fills either loadsTitle or failure. The title tells which copy was used, since the two
    // documents are titled main and recovery.
    struct Row {
        const char* name;
        FileTree tree;
        QString loadsTitle; // empty when it fails
        QString failure;    // the sentence, or its beginning for the decoder's errors
    };
    const FileTree recoveryFolder = FileTree::directory({{"document.json", FileTree::file(recovery)}});
    const std::vector<Row> rows = {
        {"both good", package(main, recovery), "main", {}},
        {"main corrupt, recovery good", package(corrupt, recovery), "recovery", {}},
        {"main missing, recovery good", FileTree::directory({{"Recovery", recoveryFolder}}), "recovery", {}},
        {"main of version 3, recovery good", package(version3, recovery), "recovery", {}},
        {"main unreadable, recovery good",
         FileTree::directory({{"document.json", FileTree::unreadableFile()}, {"Recovery", recoveryFolder}}),
         "recovery", {}},
        {"main corrupt, no recovery", package(corrupt, std::nullopt), {}, corruptManifest},
        {"main of version 3, no recovery", package(version3, std::nullopt), {}, corruptManifest},
        {"empty directory", FileTree::directory(), {}, corruptManifest},
        {"main is a folder, no recovery", FileTree::directory({{"document.json", FileTree::directory()}}), {},
         corruptManifest},
        {"Recovery is a file", FileTree::directory({{"document.json", FileTree::file(corrupt)},
                                                    {"Recovery", FileTree::file(recovery)}}),
         {}, corruptManifest},
        {"both of version 3", package(version3, version3), {}, PackageError::unsupportedVersion(3).message()},
        {"both corrupt", package(corrupt, corrupt), {}, jsonFailureLead},
        {"unreadable file", FileTree::unreadableFile(), {}, PackageError::missingManifest().message()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.loadsTitle.isEmpty()) {
            EXPECT_EQ(ComicProjectPackage::decode(row.tree).title, row.loadsTitle);
        } else {
            // Compares only the beginning, because a JSON error carries further detail after its
            // fixed lead.
            EXPECT_TRUE(decodeFailure(row.tree).startsWith(row.failure)) << decodeFailure(row.tree).toStdString();
        }
    }
}

// Only the part of the storage path after the last slash counts, and it is looked up among the
// entries of Assets. For example, ../../photo.image comes down to photo.image and so cannot lead
// out of the folder. A page image that is not found this way stops the whole load.
TEST_F(ComicProjectPackageTest, ImagesAreFoundByTheirLastNameInsideAssetsOnly)
{
    const QByteArray image("image bytes");
    const QString missing = VError::missingImageAsset(1).message();
    const FileTree::Children assetsWithFile{{"photo.image", FileTree::file(image)}};
    struct Row {
        const char* name;
        QString storagePath;
        // An absent value and an empty folder are different cases, so this is optional and not
        // merely an empty set of entries.
        std::optional<FileTree::Children> assets; // nothing: no "Assets" folder at all
        bool attaches;
    };
    // The two rows with the key renamed show that an entry is also found by the file name it
    // carries, not just by its key. The row ending in two dots has an entry of exactly that name
    // and must still fail, so such a last part is never looked up.
    const std::vector<Row> rows = {
        {"plain", "Assets/photo.image", assetsWithFile, true},
        {"other folders in front", "x/y/photo.image", assetsWithFile, true},
        {"bare name", "photo.image", assetsWithFile, true},
        {"parent folders stay inside Assets", "../../photo.image", assetsWithFile, true},
        {"found by its preferred file name",
         "Assets/photo.image", FileTree::Children{{"renamed", FileTree::file(image, "photo.image")}}, true},
        {"found by the name it was read under",
         "Assets/photo.image", FileTree::Children{{"renamed", FileTree::file(image).withFilename("photo.image")}},
         true},
        {"empty path", "", assetsWithFile, false},
        {"only slashes", "///", assetsWithFile, false},
        {"ends in a parent folder", "Assets/..", FileTree::Children{{"..", FileTree::file(image)}}, false},
        {"other name", "Assets/other.image", assetsWithFile, false},
        {"no Assets folder", "Assets/photo.image", std::nullopt, false},
        {"asset is a folder", "Assets/photo.image", FileTree::Children{{"photo.image", FileTree::directory()}}, false},
        {"asset unreadable", "Assets/photo.image", FileTree::Children{{"photo.image", FileTree::unreadableFile(9)}},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ComicProject project = titled("Paths");
        ComicElement element = ComicElement::make(ComicElementKind::image, {100, 100});
        element.imageStoragePath = row.storagePath;
        project.pages[0].elements = {element};
        // The document is encoded directly and the tree put together by hand.
        // ComicProjectPackage::encode would drop a page element's path that has no bytes behind
        // it, and the path under test would never reach decode.
        FileTree::Children entries{{"document.json", FileTree::file(ComicProjectJSON::encodeDocument(project))}};
        if (row.assets)
            entries.insert("Assets", FileTree::directory(*row.assets));
        const FileTree tree = FileTree::directory(entries);
        if (row.attaches)
            EXPECT_EQ(ComicProjectPackage::decode(tree).pages[0].elements[0].imageData, image);
        else
            EXPECT_EQ(decodeFailure(tree), missing);
    }
}

// A missing image is fatal on a page but not on a master page. The master element comes back
// without bytes and keeps its path.
TEST_F(ComicProjectPackageTest, MasterPageImageMissingFromAssetsDoesNotStopTheLoad)
{
    const ComicProject project = projectWithImages();
    FileTree::Children entries = *ComicProjectPackage::encode(project).children();
    // Replaces the saved Assets folder with one holding just the page's image, so the master
    // page's image is the only thing missing.
    entries.insert("Assets", FileTree::directory({{assetNameOf(project.pages[0].elements[0].id),
                                                   FileTree::file(*project.pages[0].elements[0].imageData)}}));
    const ComicProject reopened = ComicProjectPackage::decode(FileTree::directory(entries));
    const ComicElement& masterImage = (*reopened.masterPages)[0].elements[0];
    EXPECT_FALSE(masterImage.imageData);
    EXPECT_TRUE(masterImage.imageStoragePath);
    EXPECT_EQ(reopened.pages[0].elements[0].imageData, project.pages[0].elements[0].imageData);
}

// A single JSON file is accepted in place of a package. Its images sit inside the document as
// bytes, and there is neither an Assets folder nor a recovery copy to fall back on, so a bad
// version or broken JSON is reported directly.
TEST_F(ComicProjectPackageTest, BareProjectFile)
{
    ComicProject project = projectWithImages();
    const FileTree withBytes = FileTree::file(ComicProjectJSON::encodeDocument(project));
    EXPECT_EQ(ComicProjectPackage::decode(withBytes).pages[0].elements[0].imageData,
              project.pages[0].elements[0].imageData);

    // With the bytes gone and only a path left, the image would have to come from Assets, which a
    // bare file does not have.
    project.pages[0].elements.writable(0).imageData.reset();
    project.pages[0].elements.writable(0).imageStoragePath = QStringLiteral("Assets/x.image");
    EXPECT_EQ(decodeFailure(FileTree::file(ComicProjectJSON::encodeDocument(project))),
              VError::missingImageAsset(1).message());

    EXPECT_EQ(decodeFailure(FileTree::file(documentWithVersion(3))), PackageError::unsupportedVersion(3).message());
    EXPECT_TRUE(decodeFailure(FileTree::file("{")).startsWith(jsonFailureLead));
    ComicProject noPages = titled("none");
    noPages.pages.clear();
    EXPECT_EQ(decodeFailure(FileTree::file(ComicProjectJSON::encodeDocument(noPages))), VError::pageCount(0).message());
}

// The images of as many elements as a project may hold, all sharing one id, get a name each and
// come back to their elements. That naming them takes time in proportion to their number is
// measured by the package benchmark.
TEST_F(ComicProjectPackageTest, ManyElementsSharingAnIdAreNamedApart)
{
    const ComicElement original = panelWithImage("image");
    const auto clones = [&](qint64 count) {
        ComicProject project = titled(QStringLiteral("Clones"));
        for (qint64 i = 0; i < count; ++i) {
            ComicElement clone = original;
            // Each clone's bytes are its own index, so no two images are equal and none may share
            // a file. On reopening, the bytes also tell whether an image went back to the right
            // element.
            clone.imageData = QByteArray::number(i);
            project.pages[0].elements.append(clone);
        }
        return project;
    };
    const FileTree saved = ComicProjectPackage::encode(clones(ComicProject::maximumElementCount));
    EXPECT_EQ(saved.child("Assets")->children()->size(), ComicProject::maximumElementCount);
    const ComicProject reopened = ComicProjectPackage::decode(saved);
    // Checks the unnumbered name, the first numbered one, one far along and the last, and leaves
    // out the rest. The index 9999 requires the element limit to be at least 10000.
    for (qint64 i : {qint64(0), qint64(1), qint64(9999), ComicProject::maximumElementCount - 1})
        EXPECT_EQ(reopened.pages[0].elements[i].imageData, QByteArray::number(i));
}

// A document holding more master page elements than the limits allow is refused; at the limit
// it opens.
TEST_F(ComicProjectPackageTest, MasterPageElementsBeyondTheLimitAreRefused)
{
    for (const qint64 count : {ComicProject::maximumMasterPageElementCount, ComicProject::maximumMasterPageElementCount + 1}) {
        ComicProject project = titled(QStringLiteral("Masters"));
        project.masterPages = QList<ComicMasterPage>{
            {QUuid::createUuid(), QStringLiteral("M"),
             ComicElementList(count, ComicElement::make(ComicElementKind::caption, {100, 100}))}};
        // Encoding happens before decodeFailure is entered, so an exception from encode would fail
        // the test. The refusal has to come from decode, and an empty text means that the project
        // opened.
        const QString failure = decodeFailure(ComicProjectPackage::encode(project));
        EXPECT_EQ(failure, count > ComicProject::maximumMasterPageElementCount ? VError::masterPagesTooLarge().message() : QString());
    }
}

}

namespace {

// `node` with every file read on demand, each read noted in `reads` by its path in the package.
FileTree countingReads(const FileTree& node, const QString& path, const std::shared_ptr<QStringList>& reads)
{
    // Folders are rebuilt recursively, and the path grows with each level. The root has an empty
    // path, so its document is noted as document.json and the one in the folder below as
    // Recovery/document.json.
    if (const std::optional<FileTree::Children> children = node.children()) {
        FileTree::Children counted;
        for (auto it = children->cbegin(); it != children->cend(); ++it)
            counted.insert(it.key(), countingReads(it.value(), path.isEmpty() ? it.key() : path + '/' + it.key(), reads));
        return FileTree::directory(counted, node.preferredFilename());
    }
    // The bytes are fetched while the tree is being built, so this read is not noted. Only calls
    // of the callback below reach the list, and the size is passed along so that it can be known
    // without a read.
    const std::optional<QByteArray> bytes = node.regularFileContents();
    return FileTree::fileOnDemand(
        node.fileSize(),
        [bytes, path, reads] {
            reads->append(path);
            return bytes;
        },
        node.preferredFilename());
}

// Swaps the main document and keeps the rest, so the recovery copy and the images stay whole.
FileTree withMainDocument(const FileTree& package, const QByteArray& bytes)
{
    FileTree::Children entries = *package.children();
    entries.insert(QStringLiteral("document.json"), FileTree::file(bytes));
    return FileTree::directory(entries);
}

}

// Compares the full list of reads, so an extra read, a repeated one or a different order fails. A
// healthy main copy must leave Recovery unread, and a damaged one adds exactly one read before the
// images.
TEST_F(ComicProjectPackageTest, TheRecoveryCopyIsReadOnlyWhenTheMainCopyCannotBeUsed)
{
    const ComicProject project = projectWithImages();
    const FileTree saved = ComicProjectPackage::encode(project);
    const QByteArray main = bytesAt(saved, {"document.json"});
    const QString pageAsset = "Assets/" + assetNameOf(project.pages[0].elements.last().id);
    const QString masterAsset = "Assets/" + assetNameOf((*project.masterPages)[0].elements[0].id);

    const struct {
        const char* name;
        FileTree package;
        QStringList reads;
    } rows[] = {
        {"main copy whole", saved, {"document.json", pageAsset, masterAsset}},
        {"main copy damaged", withMainDocument(saved, main.left(main.size() / 2)),
         {"document.json", "Recovery/document.json", pageAsset, masterAsset}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Created anew for each row. It is shared because the callbacks stored in the tree append
        // to it after countingReads has returned.
        const auto reads = std::make_shared<QStringList>();
        EXPECT_EQ(ComicProjectPackage::decode(countingReads(row.package, {}, reads)), asSaved(project));
        EXPECT_EQ(*reads, row.reads);
    }
}

// Decode can take a callback that receives a project holding just the first page. The callback
// must run exactly once, for a package and for a bare file alike, and the page offered must equal
// the one in the finished project.
TEST_F(ComicProjectPackageTest, TheFirstPageIsOfferedBeforeTheWholeAndARefusedProjectStaysRefused)
{
    ComicProject project = projectWithImages();
    ComicPage& first = project.pages[0];
    // Ties the first page to the master page, so the early project must bring the master's
    // elements along to be drawn fully.
    first.masterPageID = (*project.masterPages)[0].id;
    // Brackets, quotes and escapes inside strings must not end the page early.
    ComicElement caption = ComicElement::make(ComicElementKind::caption, {100, 60});
    caption.text = QStringLiteral("}]\" { [ \\\" ],\n\"pages\": [");
    first.elements.prepend(caption);
    project.pages.append(ComicPage::blank(2));
    project.pages.append(ComicPage::blank(3));
    // Puts the key's name with brackets into a string outside the pages, so a plain text search
    // for the pages array would stop at the wrong place.
    project.title = QStringLiteral("A \"pages\": [] title");
    const ComicProject saved = asSaved(project);

    for (const bool bare : {false, true}) {
        SCOPED_TRACE(bare ? "bare file" : "package");
        const FileTree tree = bare ? FileTree::file(ComicProjectJSON::encodeDocument(project))
                                   : ComicProjectPackage::encode(project);
        QList<ComicProject> offered;
        const ComicProject whole = ComicProjectPackage::decode(tree, [&](const ComicProject& firstPage) {
            offered.append(firstPage);
        });
        // A bare file is written by encodeDocument, which keeps the date and the inline bytes and
        // adds no storage paths. It therefore compares with the project itself and not with its
        // saved form.
        const ComicProject& expected = bare ? project : saved;
        EXPECT_EQ(whole, expected);
        // Stops the test here if nothing was offered, since the next lines index into the list.
        ASSERT_EQ(offered.size(), 1);
        EXPECT_EQ(offered[0].pages, QList<ComicPage>{expected.pages[0]});
        EXPECT_EQ(offered[0].masterElements(offered[0].pages[0]), expected.masterElements(expected.pages[0]));
    }

    // A later page that validation refuses: the first page was shown, the project is refused.
    project.pages[2].width = 10;
    QList<ComicProject> offered;
    try {
        ComicProjectPackage::decode(ComicProjectPackage::encode(project),
                                    [&](const ComicProject& firstPage) { offered.append(firstPage); });
        ADD_FAILURE() << "the project was not refused";
    } catch (const ComicProjectValidationError& error) {
        // Page numbers in this error count from one, so the page at index 2 is reported as 3.
        EXPECT_EQ(error, VError::invalidPageSize(3));
    }
    EXPECT_EQ(offered.size(), 1);
}

// The first page is cut from the document's beginning, read on its own, and offered before the
// rest of the document is read; a first page longer than the first read is read further.
TEST_F(ComicProjectPackageTest, TheFirstPageComesFromTheDocumentsBeginningBeforeTheRestIsRead)
{
    const struct {
        const char* name;
        int firstPageElements;
        QStringList reads;
    } cases[] = {
        {"short first page", 40, {"head 262144", "offered", "whole"}},
        {"first page past the first read", 600, {"head 262144", "head 2097152", "offered", "whole"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ComicProject project = projectWithImages();
        while (project.pages.size() < 60)
            project.appendPage();
        // The first page takes its count from the case, while the others get 40 elements each.
        // They make up the bulk that must still be unread when the first page is offered.
        for (qsizetype p = 0; p < project.pages.size(); ++p) {
            const int count = p == 0 ? c.firstPageElements : 40;
            for (int i = 0; i < count; ++i)
                project.pages[p].elements.append(ComicElement::make(ComicElementKind::caption, {40.0 + i, 60.0}));
        }
        const FileTree saved = ComicProjectPackage::encode(project);
        const QByteArray document = bytesAt(saved, {"document.json"});
        // If the document fitted into the first read, that read would already hold everything and
        // the order checked below would prove nothing.
        ASSERT_GT(document.size(), 262144);

        auto reads = std::make_shared<QStringList>();
        FileTree::Children entries = *saved.children();
        entries.insert(QStringLiteral("document.json"),
                       FileTree::fileOnDemand(
                           document.size(),
                           [document, reads] {
                               reads->append("whole");
                               return std::optional<QByteArray>(document);
                           },
                           {},
                           [document, reads](qint64 length) {
                               reads->append("head " + QString::number(length));
                               return std::optional<QByteArray>(document.left(length));
                           }));
        QList<ComicPage> offered;
        const ComicProject whole =
            ComicProjectPackage::decode(FileTree::directory(entries), [&](const ComicProject& firstPage) {
                // Noted in the same list as the reads, which is what places the offer before or
                // after them.
                reads->append("offered");
                offered = firstPage.pages;
            });
        EXPECT_EQ(*reads, c.reads);
        EXPECT_EQ(whole, asSaved(project));
        // The page in the finished project has its image bytes, so this also requires that the
        // early page was given its image from Assets before it was offered.
        EXPECT_EQ(offered, QList<ComicPage>{whole.pages[0]});
    }
}
