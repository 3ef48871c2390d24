/*
 * Drives the photo list model through a loader that reads no files, then runs the real loader on
 * pictures in a temporary folder. Photos made by the fake carry their path as bytes, so turning
 * the bytes back into text shows which photos the model holds and in what order. Loading finishes
 * later than the call that starts it, so tests wait for the loading state to end before they check
 * the list. Where a batch must stay unfinished, a semaphore in the fake holds it until the test
 * releases it.
 */
#include <QImage>
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "Ovlin/Story/VozadovadFakes.h"
#include "Story/VozadovadModel.h"

namespace {

using Kind = ComicVozadovadKind;

QStringList names(const QString& prefix, int count)
{
    QStringList paths;
    for (int index = 1; index <= count; ++index)
        paths.append(prefix + QString::number(index));
    return paths;
}

QStringList photoNames(const VozadovadModel& model)
{
    QStringList result;
    for (const ComicVozadovadPhoto& photo : model.photos())
        result.append(QString::fromUtf8(photo.data()));
    return result;
}

class VozadovadModelTest : public ::testing::Test {
protected:
    // Also true at once when the model starts no batch, so success here does not mean that
    // something was added.
    bool load(const QStringList& paths)
    {
        model.receiveFiles(paths);
        return QTest::qWaitFor([this] { return !model.isLoading(); }, 30000);
    }

    // Declared before the model because the loader handed to it keeps a pointer to this object.
    FakeVozadovadLoader fake;
    VozadovadModel model{fake.loader()};
};

}

TEST_F(VozadovadModelTest, ReadsOnlyTheFilesThatFitAndSaysSo)
{
    ASSERT_TRUE(load(names("old", 48)));
    ASSERT_TRUE(load(names("new", 5)));
    // 48 photos leave room for 2, and the cut comes before reading: new3 to new5 never reach the
    // loader.
    EXPECT_EQ(fake.batches.last(), (QStringList{"new1", "new2"}));
    EXPECT_EQ(model.photos().size(), 50);
    EXPECT_EQ(model.errorMessage(), QStringLiteral("Only the first 2 photos were added because the limit is 50."));
    EXPECT_FALSE(model.canAddPhotos());

    // Full: nothing is read.
    model.receiveFiles({"more"});
    EXPECT_FALSE(model.isLoading());
    EXPECT_EQ(fake.batches.size(), 2);
    EXPECT_EQ(model.errorMessage(), QStringLiteral("A story can contain up to 50 photos."));
}

TEST_F(VozadovadModelTest, KeepsTheShownMessageOverTheUnreadableCountAndClearsItOnAWholeSelection)
{
    // Unreadable files are skipped, the others kept in order, and the count said.
    ASSERT_TRUE(load({"a", "bad", "b"}));
    EXPECT_EQ(photoNames(model), (QStringList{"a", "b"}));
    EXPECT_EQ(model.errorMessage(), QStringLiteral("1 selected file(s) could not be read."));

    // A selection taken whole clears the earlier message.
    ASSERT_TRUE(load({"c"}));
    EXPECT_EQ(model.errorMessage(), std::nullopt);

    // 45 photos, 10 chosen, 2 of the first 5 unreadable: 48, and the partial message stays.
    ASSERT_TRUE(load(names("p", 42)));
    ASSERT_EQ(model.photos().size(), 45);
    // The 5 free places go to q1, bad1, q2, bad2 and q3 before anything is read. The two
    // unreadable ones leave their places empty; q4 is not read in their stead.
    ASSERT_TRUE(load({"q1", "bad1", "q2", "bad2", "q3", "q4", "q5", "q6", "q7", "q8"}));
    EXPECT_EQ(model.photos().size(), 48);
    EXPECT_EQ(model.errorMessage(), QStringLiteral("Only the first 5 photos were added because the limit is 50."));

    model.receiveError(QStringLiteral("The folder could not be opened."));
    EXPECT_EQ(model.errorMessage(), QStringLiteral("The folder could not be opened."));
    EXPECT_EQ(model.photos().size(), 48);
}

TEST_F(VozadovadModelTest, AStoppedBatchAppendsNothingAndAFinishedOneGoesAfterThePhotosLeft)
{
    ASSERT_TRUE(load({"a", "b", "c"}));
    // With no permits in it, the semaphore holds each batch from here on until the test releases
    // one or the batch is told to stop.
    fake.gate = std::make_unique<QSemaphore>();

    model.receiveFiles({"late"});
    EXPECT_TRUE(model.isLoading());
    EXPECT_EQ(model.loadingCount(), 1);
    EXPECT_FALSE(model.canAddPhotos());
    model.receiveFiles({"ignored"}); // one batch at a time
    model.cancelLoading();
    EXPECT_FALSE(model.isLoading());
    // The loader may take this permit before it notices the stop, and then returns a full result.
    // The pause gives such a late result time to arrive, and it must still be dropped.
    fake.gate->release();
    QTest::qWait(100);
    EXPECT_EQ(photoNames(model), (QStringList{"a", "b", "c"}));

    model.receiveFiles({"d"});
    model.remove(0);
    model.moveDown(0);
    fake.gate->release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !model.isLoading(); }, 30000));
    // Removing a leaves b, c; moving the first down gives c, b; the batch that was loading
    // meanwhile lands at the end.
    EXPECT_EQ(photoNames(model), (QStringList{"c", "b", "d"}));
    // The three are a to c, the cancelled one and d; the batch sent while another was loading
    // never reached the loader.
    EXPECT_EQ(fake.batches.size(), 3);
}

TEST_F(VozadovadModelTest, ABlankPageNeedsNoPhotosAndKeepsThoseCollected)
{
    EXPECT_EQ(model.footerMessage(), QStringLiteral("Creates an empty layout that remains fully editable."));
    EXPECT_TRUE(model.canAddPhotos());
    ASSERT_TRUE(load({"a", "b"}));
    EXPECT_EQ(model.footerMessage(), QStringLiteral("Photo order is preserved across the generated pages."));

    model.setKind(Kind::blank);
    // There is still room for 48 photos; it is the kind that forbids adding.
    EXPECT_FALSE(model.canAddPhotos());
    EXPECT_EQ(model.footerMessage(), QStringLiteral("Creates one empty print-sized page."));
    EXPECT_TRUE(model.photosForDraft().isEmpty());
    model.setKind(Kind::webtoon);
    EXPECT_EQ(model.photosForDraft(), model.photos());
    EXPECT_EQ(model.photos().size(), 2);
}

TEST_F(VozadovadModelTest, MovesPhotosAsTheListIsReordered)
{
    struct Case {
        QList<qsizetype> rows;
        qsizetype destination;
        QStringList expected;
    };
    // The destination is a gap in the list as it was before the move: 2 means just before c, 5
    // means after e. Several rows land together in list order, not in the order given, so {3, 1}
    // to 5 puts b before d. A row outside the list, such as 9, changes nothing.
    const QList<Case> cases = {
        {{0}, 2, {"b", "a", "c", "d", "e"}},
        {{4}, 0, {"e", "a", "b", "c", "d"}},
        {{3, 1}, 5, {"a", "c", "e", "b", "d"}},
        {{0, 4}, 2, {"b", "a", "e", "c", "d"}},
        {{2}, 2, {"a", "b", "c", "d", "e"}},
        {{9}, 0, {"a", "b", "c", "d", "e"}},
    };
    for (const Case& c : cases) {
        VozadovadModel list(fake.loader());
        list.receiveFiles({"a", "b", "c", "d", "e"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list.isLoading(); }, 30000));
        list.move(c.rows, c.destination);
        EXPECT_EQ(photoNames(list), c.expected) << c.destination;
    }

    ASSERT_TRUE(load({"a", "b", "c"}));
    const QList<ComicVozadovadPhoto> original = model.photos();
    // Moving the first photo up or the last one down has nowhere to go and leaves the list as it
    // was.
    model.moveUp(0);
    model.moveDown(2);
    EXPECT_EQ(model.photos(), original);
    model.moveUp(2);
    EXPECT_EQ(photoNames(model), (QStringList{"a", "c", "b"}));
}

// The sheet's own loader, on files on disk.
TEST(VozadovadModelLoader, ReadsMeasuresAndClampsRealFilesAndCountsTheUnreadable)
{
    QTemporaryDir folder;
    const auto picture = [&](const QString& name, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    };
    // Named like a picture but holding plain text, so it is the content that makes it unreadable.
    const QString text = folder.filePath("notes.png");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();

    const QStringList paths = {picture("wide.png", {4000, 100}), text, picture("tall.jpg", {100, 4000}),
                               picture("plain.png", {300, 200}), folder.path()};
    QList<qsizetype> progress;
    const VozadovadLoadResult result =
        VozadovadModel::loadPhotos(paths, {}, [&](qsizetype done) { progress.append(done); });
    // Progress counts files dealt with, so the text file and the folder move it on as well.
    EXPECT_EQ(progress, (QList<qsizetype>{1, 2, 3, 4, 5}));
    ASSERT_EQ(result.photos.size(), 3);
    // 4000 by 100 is 40 and is held to 20; 100 by 4000 is 0.025 and is raised to 0.05. The tall
    // picture is at index 1 because the text file before it left no entry.
    EXPECT_EQ(result.photos[0].aspectRatio(), 20);
    EXPECT_EQ(result.photos[1].aspectRatio(), 0.05);
    EXPECT_DOUBLE_EQ(result.photos[2].aspectRatio(), 1.5);
    EXPECT_NE(result.photos[0].id(), result.photos[2].id());
    EXPECT_EQ(result.failure, QStringLiteral("2 selected file(s) could not be read."));

    // The same file twice is two photos.
    const VozadovadLoadResult twice = VozadovadModel::loadPhotos({paths[3], paths[3]}, {});
    ASSERT_EQ(twice.photos.size(), 2);
    EXPECT_NE(twice.photos[0].id(), twice.photos[1].id());
    EXPECT_EQ(twice.failure, std::nullopt);
}
