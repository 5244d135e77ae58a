/*
 * Decides, step by step, which folder to visit on the server, without touching the network itself.
 * The caller carries out each step and passes its outcome to the next call of Next, with the
 * listing after a List step. Updates go straight to one folder, while news looks through a listing
 * for a language folder first.
 */
#include "service/ftp_walk.h"

#include <QList>

FTP_Dir_Walk::FTP_Dir_Walk(bool news, const QString &program, const QString &version, const QString &language)
    : news_(news), program_(program), version_(version), language_(language), stage_(Stage::Login)
{
}

FTP_Walk_Step FTP_Dir_Walk::Next(bool ok, const QByteArray &data)
{
    using Kind = FTP_Walk_Step::Kind;
    const Stage stage = stage_;
    // Set to Done in advance, so a branch that names no next stage ends the walk; calls after that
    // give Failed.
    stage_ = Stage::Done;
    switch (stage) {
    case Stage::Login:
        if (!ok)
            return {Kind::Login_Failed, {}};
        stage_ = Stage::Product;
        if (news_)
            return {Kind::Change_Dir, QStringLiteral("/Newsletter/") + program_};
        return {Kind::Change_Dir, QStringLiteral("/UpDate/") + program_ + QLatin1Char('/') + version_};
    case Stage::Product:
        if (!ok)
            return {Kind::Failed, {}};
        if (!news_)
            return {Kind::Arrived, {}};
        stage_ = Stage::News_List;
        return {Kind::List, {}};
    case Stage::News_List:
        if (!ok)
            return {Kind::Failed, {}};
        // The fallback is not looked up in the listing; if it is missing, the folder change fails
        // and ends the walk.
        if (!FTP_Listing_Has_Folder(data, language_))
            language_ = QStringLiteral("EN");
        stage_ = Stage::Language;
        return {Kind::Change_Dir, language_.toUpper()};
    case Stage::Language:
        return {ok ? Kind::Arrived : Kind::Failed, {}};
    case Stage::Done:
        break;
    }
    return {Kind::Failed, {}};
}

bool FTP_Listing_Has_Folder(const QByteArray &listing, const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QByteArray &raw : listing.split('\n')) {
        // simplified() also removes a trailing carriage return. Only the last word is compared, so
        // a name with a blank finds no match.
        const QList<QByteArray> fields = raw.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        // "drwxr-xr-x 2 owner group 4096 Jan 01 00:00 DE" or "01-01-20 10:00AM <DIR> DE".
        const bool folder = fields.front().startsWith('d') || fields.front().startsWith('D')
                            || (fields.size() >= 4 && fields[2] == "<DIR>");
        if (folder && QString::fromUtf8(fields.back()).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
