#pragma once
// The way of a connection of the update and newsletter services to its folder on the server,
// without a window or a connection of its own: the window's session reports each answer and does
// the step it is given. Updates go to /UpDate/<program>/<version>; newsletters go to
// /Newsletter/<program>, list it, and go on into the folder of the wanted language when the listing
// holds one, otherwise into "EN".

#include <QByteArray>
#include <QString>

// What the session does next.
struct FTP_Walk_Step
{
    enum class Kind {
        Change_Dir,     // into Folder
        List,           // the current folder's listing
        Arrived,        // in the mode's folder: the index or the file comes next
        Login_Failed,   // the server refused the login: the services stop until an address is found
        Failed          // a folder is missing: nothing to fetch this time
    };
    Kind What = Kind::Failed;
    QString Folder;
};

class FTP_Dir_Walk
{
public:
    FTP_Dir_Walk() = default;
    FTP_Dir_Walk(bool news, const QString &program, const QString &version, const QString &language);

    // The answer to the last step (the login first: the walk starts when it is sent) and the next step.
    FTP_Walk_Step Next(bool ok, const QByteArray &data = {});
    // Whether an answer is awaited.
    bool Walking() const { return stage_ != Stage::Done; }
    // The language whose folder the newsletters come from: the wanted one or "EN".
    QString Language() const { return language_; }

private:
    enum class Stage { Login, Product, News_List, Language, Done };
    bool news_ = false;
    QString program_, version_, language_;
    Stage stage_ = Stage::Done;
};

// Whether a server's folder listing (one entry a line, in the Unix "ls -l" form or the MS-DOS form
// with "<DIR>") holds a folder named `name`, letter case ignored.
bool FTP_Listing_Has_Folder(const QByteArray &listing, const QString &name);
