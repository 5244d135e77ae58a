// The single-instance hand-over and the close request on SIGTERM / SIGINT, in-process.

#include "app/close_signals.h"
#include "app/single_instance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocalSocket>

#include <csignal>

#include "support/wait_until.h"

#include <gtest/gtest.h>

namespace {

QString Unique_Name()
{
    return QStringLiteral("orvix-test-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch());
}

TEST(SingleInstance, NewerCopyAsksTheRunningOneToCloseAndTakesOverTheName)
{
    const QString name = Unique_Name();
    int first_closed = 0, second_closed = 0;
    Single_Instance first(name);
    QObject::connect(&first, &Single_Instance::Close_Requested, [&first_closed] { ++first_closed; });
    EXPECT_FALSE(first.Ask_Running_Copy_To_Close(200)); // nobody runs yet
    ASSERT_TRUE(first.Listen());

    Single_Instance second(name);
    QObject::connect(&second, &Single_Instance::Close_Requested, [&second_closed] { ++second_closed; });
    EXPECT_TRUE(second.Ask_Running_Copy_To_Close());
    ASSERT_TRUE(second.Listen()); // goes on without waiting for the first to close
    EXPECT_TRUE(Wait_Until([&] { return first_closed == 1; }, Event_Timeout, "first copy closed")) << first_closed;
    EXPECT_EQ(second_closed, 0);

    // A third copy reaches the newest one.
    Single_Instance third(name);
    EXPECT_TRUE(third.Ask_Running_Copy_To_Close());
    EXPECT_TRUE(Wait_Until([&] { return second_closed == 1; }, Event_Timeout, "second copy closed")) << second_closed;
    EXPECT_EQ(first_closed, 1);
}

TEST(SingleInstance, AnythingButTheCloseCommandIsIgnored)
{
    const QString name = Unique_Name();
    int closed = 0;
    Single_Instance running(name);
    QObject::connect(&running, &Single_Instance::Close_Requested, [&closed] { ++closed; });
    ASSERT_TRUE(running.Listen());
    for (const QByteArray &junk : {QByteArray("CLOSE\n"), QByteArray("close"), QByteArray(200, 'x'),
                                   QByteArray("close now\n")}) {
        QLocalSocket socket;
        socket.connectToServer(name);
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(junk);
        socket.waitForBytesWritten(1000);
        EXPECT_TRUE(Holds_For([&closed] { return closed == 0; }, 50ms, "no close request")) << junk.constData();
        socket.disconnectFromServer();
    }
    // The server still answers the real command, once.
    Single_Instance newer(name);
    EXPECT_TRUE(newer.Ask_Running_Copy_To_Close());
    EXPECT_TRUE(Wait_Until([&closed] { return closed > 0; }, Event_Timeout, "close request"));
    EXPECT_EQ(closed, 1);
}

TEST(SingleInstance, NameDependsOnProgramAndUserData)
{
    const QString a = Instance_Server_Name(QStringLiteral("ORVIX 5"));
    EXPECT_TRUE(a.startsWith(QStringLiteral("orvix-ORVIX_5-")));
    EXPECT_NE(a, Instance_Server_Name(QStringLiteral("Acme")));
    const QByteArray old_home = qgetenv("HOME");
    qputenv("HOME", "/tmp/some-other-home");
    EXPECT_NE(a, Instance_Server_Name(QStringLiteral("ORVIX 5")));
    qputenv("HOME", old_home);
    EXPECT_EQ(a, Instance_Server_Name(QStringLiteral("ORVIX 5")));
}

TEST(CloseSignals, TermAndIntRunTheCloseRequestOnTheEventLoop)
{
    int requests = 0;
    Close_Signals *receiver = Close_Signals_Install();
    ASSERT_TRUE(receiver);
    QObject::connect(receiver, &Close_Signals::Close_Requested, [&requests] { ++requests; });
    std::raise(SIGTERM);
    EXPECT_EQ(requests, 0); // never from inside the signal handler
    EXPECT_TRUE(Wait_Until([&] { return requests == 1; }, Event_Timeout, "close request")) << requests;
    std::raise(SIGINT);
    EXPECT_TRUE(Wait_Until([&] { return requests == 2; }, Event_Timeout, "second close request")) << requests;
    Close_Signals_Remove();
}

} // namespace
