// The process's environment changes only while the process has one thread; a program started gets
// its environment handed to it, with every variable the program set as the user had it.

#include "core/child_process.h"
#include "support/environment_snapshot.h"
#include "support/source_lines.h"
#include "support/wait_until.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <thread>

namespace {

// A thread that runs until the object ends.
class Second_Thread
{
public:
    Second_Thread() : thread_([ended = ended_.get_future()] { ended.wait(); }) {}
    ~Second_Thread()
    {
        ended_.set_value();
        thread_.join();
    }

private:
    std::promise<void> ended_;
    std::thread thread_;
};

TEST(Process_Environment, NothingChangesWhileASecondThreadRuns)
{
    ASSERT_EQ(Process_Thread_Count(), 1) << "the test needs a process of one thread";
    ASSERT_TRUE(Environment_Set("ORVIX_TEST_OWN", "1"));
    {
        const Second_Thread second;
        EXPECT_EQ(Process_Thread_Count(), 2);
        const Environment_Snapshot before;
        testing::internal::CaptureStderr();
        // A variable known and one new (which would move the array).
        EXPECT_FALSE(Environment_Set("ORVIX_TEST_OWN", "2"));
        EXPECT_FALSE(Environment_Set("ORVIX_TEST_NEW", "2"));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Environment_Snapshot() == before);
        for (const char *name : {"ORVIX_TEST_OWN", "ORVIX_TEST_NEW"})
            EXPECT_NE(said.find(std::string(name) + " is not set"), std::string::npos) << said;
        // What a program started gets stays as it was.
        EXPECT_FALSE(Child_Environment().contains(QStringLiteral("ORVIX_TEST_OWN")));
    }
    // The thread has gone once the system no longer lists it.
    ASSERT_TRUE(Wait_Until([] { return Process_Thread_Count() == 1; }, Event_Timeout, "the thread's end"));
    EXPECT_TRUE(Environment_Set("ORVIX_TEST_OWN", "3"));
    EXPECT_EQ(qgetenv("ORVIX_TEST_OWN"), QByteArray("3"));
    qunsetenv("ORVIX_TEST_OWN");
}

// Every variable the program sets reaches the programs it starts as the user had it: absent,
// empty or with the user's value, also after the program set it twice; a value set since by other
// hands is left to them.
TEST(Process_Environment, TheProgramsStartedGetEveryVariableAsTheUserHadIt)
{
    ASSERT_EQ(Process_Thread_Count(), 1) << "the test needs a process of one thread";
    struct Row
    {
        const char *name;
        std::optional<QByteArray> user;
    };
    const Row rows[] = {{"ORVIX_TEST_ABSENT", std::nullopt}, {"ORVIX_TEST_EMPTY", QByteArray("")},
                        {"ORVIX_TEST_VALUE", QByteArray("user's")}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        row.user ? qputenv(row.name, *row.user) : qunsetenv(row.name);
        ASSERT_TRUE(Environment_Set(row.name, "program's"));
        ASSERT_TRUE(Environment_Set(row.name, "program's again"));
        EXPECT_EQ(qgetenv(row.name), QByteArray("program's again"));
        const QProcessEnvironment child = Child_Environment();
        const QString key = QString::fromLatin1(row.name);
        EXPECT_EQ(child.contains(key), row.user.has_value());
        if (row.user)
            EXPECT_EQ(child.value(key).toLocal8Bit(), *row.user);
        qputenv(row.name, "other hands'");
        EXPECT_EQ(Child_Environment().value(key), QStringLiteral("other hands'"));
        qunsetenv(row.name);
    }
}

// No unit of the program changes the environment but through Environment_Set, which notes the
// user's value first.
TEST(Process_Environment, NoUnitChangesTheEnvironmentButThroughTheOnePlace)
{
    static const QRegularExpression change(QStringLiteral(R"re(\b(?:qputenv|qunsetenv|setenv|unsetenv|putenv|clearenv)\s*\()re"));
    const Source_Lines_Found found = Source_Lines_Matching(
        change, [](const QString &path) { return path == QLatin1String("src/core/child_process.cpp"); });
    ASSERT_GT(found.Units, 100) << "the sources were found";
    EXPECT_TRUE(found.Lines.isEmpty()) << found.Lines.join(QLatin1Char('\n')).toStdString();
}

} // namespace
