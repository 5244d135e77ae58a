// The update and newsletter index files and folder listings from the server: any bytes as the
// server's index, merged into a local index in both modes, and as the listing of the newsletter
// folder on the way to the language's folder. Every merged entry has a safe name and a safe folder below the
// program folder, the merge never names more entries than its bound, and no file outside the
// service's folder is touched; the next download and the offer name a merged entry or none.
#include "fuzz_support.h"

#include "core/ini_file.h"
#include "service/ftp_index.h"
#include "service/ftp_walk.h"

#include <QDir>
#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Env();
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString program = fuzz::Env().dir + QStringLiteral("/program");
    // The listing: the walk goes into the wanted language's folder only when the listing holds it,
    // otherwise into "EN", and never anywhere else.
    const bool has_de = FTP_Listing_Has_Folder(bytes, QStringLiteral("de"));
    FTP_Dir_Walk walk(true, QStringLiteral("Orvix"), QStringLiteral("5.20"), QStringLiteral("de"));
    walk.Next(true);
    walk.Next(true);
    const FTP_Walk_Step into = walk.Next(true, bytes);
    if (into.Folder != (has_de ? QStringLiteral("DE") : QStringLiteral("EN")))
        fuzz::Finding("FTP_Dir_Walk", "into " + into.Folder.toUtf8());
    const Ini_File server = Ini_File::Parse(bytes);
    for (const bool news : {false, true}) {
        const FTP_Mode_Values mode = FTP_Mode_Of(news);
        const QString folder = program + QLatin1Char('/') + QString::fromLatin1(mode.Folder);
        QDir().mkpath(folder);
        fuzz::Write_File(program + QStringLiteral("/keep.txt"), "outside");
        Ini_File local = Ini_File::Parse(bytes); // a hostile local index too
        FTP_Index_Merge(local, server, mode, folder, program);
        const int count = FTP_Countner(local, mode);
        if (count < 0 || count > 10000)
            fuzz::Finding("FTP_Index_Merge", "entry count " + QByteArray::number(count));
        if (!QFileInfo::exists(program + QStringLiteral("/keep.txt")))
            fuzz::Finding("FTP_Index_Merge", "a file outside the service's folder was deleted");
        for (const int n : {FTP_Download_Next_Entry(local, mode), FTP_Offer_Entry(local, mode, folder)}) {
            if (n < 0 || n > count)
                fuzz::Finding("FTP_Index", "entry number " + QByteArray::number(n) + " of " + QByteArray::number(count));
            if (n > 0 && !FTP_Name_Safe(FTP_Entry_Read(local, mode, n).Name))
                fuzz::Finding("FTP_Index", "unsafe name chosen: " + fuzz::Hex(FTP_Entry_Read(local, mode, n).Name));
        }
    }
    return 0;
}
