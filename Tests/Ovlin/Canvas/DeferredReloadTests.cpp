/*
 * Checks when a requested reload runs: it waits until the outermost Scope has ended, and many
 * requests give one run. A request made by the reload itself is served in a further round, after
 * the first has finished. The order of the log entries is the evidence.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "Canvas/DeferredReload.h"

namespace {

// A reload that records when it runs, and can ask for itself again once, as a reload that ends a
// cut-off gesture does.
struct RecordedReloads {
    QStringList log;
    bool asksAgain = false;
    // The callback holds this, so a copy of the struct would still log into the original.
    DeferredReload reloads{[this] {
        log.append(QStringLiteral("reload"));
        DeferredReload::Scope inner(reloads);
        // The flag is cleared as it is read; otherwise each round would ask for another without
        // end.
        if (std::exchange(asksAgain, false))
            reloads.request();
        log.append(QStringLiteral("reload done"));
    }};
};

TEST(DeferredReload, WaitsForTheOutermostHandlerAndRunsOnceForManyRequests)
{
    RecordedReloads recorded;
    {
        DeferredReload::Scope outer(recorded.reloads);
        {
            DeferredReload::Scope inner(recorded.reloads);
            recorded.reloads.request();
            // While a scope is open this must run nothing and keep the request.
            recorded.reloads.applyPending();
            EXPECT_TRUE(recorded.reloads.isHeld());
        }
        recorded.reloads.request();
        recorded.log.append(QStringLiteral("inner ended"));
    }
    EXPECT_FALSE(recorded.reloads.isHeld());
    EXPECT_EQ(recorded.log, QStringList({"inner ended", "reload", "reload done"}));

    // Nothing asked for: nothing runs.
    recorded.reloads.applyPending();
    EXPECT_EQ(recorded.log.size(), 3);
}

TEST(DeferredReload, AReloadAskedForByTheReloadRunsInTheNextRoundNotInsideIt)
{
    RecordedReloads recorded;
    recorded.asksAgain = true;
    recorded.reloads.request();
    recorded.reloads.applyPending();
    EXPECT_EQ(recorded.log, QStringList({"reload", "reload done", "reload", "reload done"}));
    EXPECT_FALSE(recorded.reloads.isHeld());
}

}
