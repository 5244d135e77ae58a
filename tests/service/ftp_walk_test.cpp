// The way of the update and newsletter services to their folder on the server, and the folder
// listing it reads, without a window or a server.
#include "service/ftp_walk.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using Kind = FTP_Walk_Step::Kind;

// A listing line counts only when it is marked as a folder, by the leading d of the Unix form or
// by <DIR>, and its whole name equals the wanted one with letter case ignored. The rows CODE and
// DEV would pass a search for DE at the end or at the start of a name, so they pin the comparison
// to the full name.
TEST(FtpListing, FolderOfTheWantedNameOnly)
{
    const struct
    {
        const char *name;
        QByteArray listing;
        const char *folder;
        bool found;
    } rows[] = {
        {"Unix form", "drwxr-xr-x   2 ftp ftp 4096 Jan 01 00:00 DE\r\n-rw-r--r-- 1 ftp ftp 9 Jan 01 00:00 x.pdf\r\n", "de", true},
        {"letter case ignored", "drwxr-xr-x 2 ftp ftp 4096 Jan 01 00:00 lt\n", "LT", true},
        {"MS-DOS form", "01-01-20  10:00AM       <DIR>          RU\r\n", "ru", true},
        {"a file of that name is no folder", "-rw-r--r-- 1 ftp ftp 9 Jan 01 00:00 DE\n", "DE", false},
        {"a longer name ending in it is another folder", "drwxr-xr-x 2 ftp ftp 4096 Jan 01 00:00 CODE\n", "DE", false},
        {"a name starting with it too", "drwxr-xr-x 2 ftp ftp 4096 Jan 01 00:00 DEV\n", "DE", false},
        {"a line of the name alone", "DE\n", "DE", false},
        {"empty listing", "", "DE", false},
        {"no wanted name", "drwxr-xr-x 2 ftp ftp 4096 Jan 01 00:00 DE\n", "", false},
        {"bytes that are no listing", QByteArray("\0\xff\xfe d\n\n  \t", 12), "d", false},
        {"among others, without a last line end", "drwxr-xr-x 2 ftp ftp 1 Jan 01 00:00 EN\ndrwxr-xr-x 2 ftp ftp 1 Jan 01 00:00 PL", "pl", true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(FTP_Listing_Has_Folder(r.listing, QString::fromLatin1(r.folder)), r.found);
    }
}

// One answer of the session and the step the walk gives for it.
struct Answer
{
    bool ok;
    // Filled only in the answer that follows a List step; the other answers carry no data.
    QByteArray data;
    Kind what;
    const char *folder;
};

// The first answer of each row belongs to the login, and every later one to the command named by
// the step before it. An update walk needs one folder change, while a newsletter walk changes the
// folder, lists it, picks the language folder from the listing and changes again.
TEST(FtpWalk, StepsOfBothModesFromTheLoginToTheFolder)
{
    const QByteArray with_de = "drwxr-xr-x 2 ftp ftp 4096 Jan 01 00:00 DE\ndrwxr-xr-x 2 ftp ftp 4096 Jan 01 00:00 EN\n";
    const QByteArray without = "drwxr-xr-x 2 ftp ftp 4096 Jan 01 00:00 EN\n";
    const struct
    {
        const char *name;
        bool news;
        // Given in lower case, while the step names the folder in capitals: de leads to DE.
        const char *language;
        std::vector<Answer> answers;
        // The walk's language changes only when it falls back: de stays de when DE is listed, and
        // becomes EN when the listing lacks it.
        const char *language_after;
    } rows[] = {
        {"update", false, "de", {{true, {}, Kind::Change_Dir, "/UpDate/Orvix/5.20"}, {true, {}, Kind::Arrived, ""}}, "de"},
        {"update without its version's folder", false, "de",
         {{true, {}, Kind::Change_Dir, "/UpDate/Orvix/5.20"}, {false, {}, Kind::Failed, ""}}, "de"},
        {"login refused", false, "de", {{false, {}, Kind::Login_Failed, ""}}, "de"},
        {"newsletter in the wanted language", true, "de",
         {{true, {}, Kind::Change_Dir, "/Newsletter/Orvix"}, {true, {}, Kind::List, ""}, {true, with_de, Kind::Change_Dir, "DE"},
          {true, {}, Kind::Arrived, ""}},
         "de"},
        {"newsletter in English when the language has no folder", true, "de",
         {{true, {}, Kind::Change_Dir, "/Newsletter/Orvix"}, {true, {}, Kind::List, ""}, {true, without, Kind::Change_Dir, "EN"},
          {true, {}, Kind::Arrived, ""}},
         "EN"},
        {"newsletter listing refused", true, "de",
         {{true, {}, Kind::Change_Dir, "/Newsletter/Orvix"}, {true, {}, Kind::List, ""}, {false, with_de, Kind::Failed, ""}}, "de"},
        {"newsletter language folder missing", true, "de",
         {{true, {}, Kind::Change_Dir, "/Newsletter/Orvix"}, {true, {}, Kind::List, ""}, {true, with_de, Kind::Change_Dir, "DE"},
          {false, {}, Kind::Failed, ""}},
         "de"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        FTP_Dir_Walk walk(r.news, QStringLiteral("Orvix"), QStringLiteral("5.20"), QString::fromLatin1(r.language));
        for (std::size_t i = 0; i < r.answers.size(); ++i) {
            SCOPED_TRACE(i);
            // Fatal, because once the walk has ended early the remaining answers of the row would
            // no longer match its steps.
            ASSERT_TRUE(walk.Walking());
            const Answer &a = r.answers[i];
            const FTP_Walk_Step step = walk.Next(a.ok, a.data);
            EXPECT_EQ(step.What, a.what);
            EXPECT_EQ(step.Folder, QString::fromLatin1(a.folder));
        }
        // Arrived, Failed and Login_Failed each end the walk, so every row must finish in this
        // state.
        EXPECT_FALSE(walk.Walking()) << "no answer awaited at the end";
        EXPECT_EQ(walk.Language(), QString::fromLatin1(r.language_after));
        // Even a good answer after Arrived must not yield another command to send.
        EXPECT_EQ(walk.Next(true).What, Kind::Failed) << "an answer nobody waits for leads nowhere";
    }
}

} // namespace
