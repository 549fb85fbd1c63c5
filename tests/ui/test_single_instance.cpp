// One running copy: a second start is refused while the first runs, and a lock
// left behind by a copy that died does not block the next start.
#include "app/Entry.h"
#include "window/Form1.h"
#include "settings/AppPaths.h"
#include "desktop/SingleInstance.h"
#include "support/MessageRecorder.h"
#include "support/TestHome.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

using namespace ldg;

TEST(SingleInstance, ASecondCopyIsRefusedWhileTheFirstRuns)
{
    test::TestHome home;
    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(LEDGORA_PROGRAM), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The first copy holds the lock once its lock file names it.
    ASSERT_TRUE(QTest::qWaitFor([] { return QFileInfo(instanceLockPath()).size() > 0; }, 20000));

    {
        test::MessageRecorder messages;
        SingleInstance second(instanceLockPath());
        EXPECT_EQ(Main(second), nullptr);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].kind, MessageKind::Warning);
        EXPECT_EQ(messages.shown()[0].title, "Ledgora");
        EXPECT_EQ(messages.shown()[0].text, "Ledgora is Already Open ! ");
    }
    EXPECT_EQ(first.state(), QProcess::Running);

    // The first copy dies without cleaning up: its lock no longer counts.
    first.kill();
    ASSERT_TRUE(first.waitForFinished(10000));
    ASSERT_TRUE(QFileInfo::exists(instanceLockPath()));
    test::MessageRecorder messages;
    SingleInstance next(instanceLockPath());
    const auto form = Main(next);
    EXPECT_NE(form, nullptr);
    EXPECT_TRUE(messages.shown().empty());
}

TEST(SingleInstance, ALockThatCannotBeMadeIsReportedAndTheProgramStarts)
{
    test::TestHome home;
    // The lock's folder would have to be made inside a plain file.
    const QString blocker = home.root() + "/runtime-file";
    QFile(blocker).open(QIODevice::WriteOnly);
    SingleInstance instance(blocker + "/ledgora.lock");
    test::MessageRecorder messages;
    const auto form = Main(instance);
    EXPECT_NE(form, nullptr);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].kind, MessageKind::Warning);
    EXPECT_EQ(messages.shown()[0].text, "A Second Copy of Ledgora Cannot Be Kept Out ! \r" + blocker +
                                            " : the lock file cannot be made ");
}
