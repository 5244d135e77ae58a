// Speed of the text lookups: a whole application of texts (about 1,800 keys) in English, in a
// language read from a file, inside one bracket and key by key outside any bracket.

#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

double Pass(const QStringList &keys, bool bracket)
{
    QElapsedTimer clock;
    clock.start();
    qsizetype total = 0;
    if (bracket)
        LNG_Load();
    for (const QString &key : keys)
        total += LNG_Text(key).size();
    if (bracket)
        LNG_Free();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (total == 0)
        std::printf("no texts\n");
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList keys = LNG_English_Keys();
    QTemporaryDir dir;
    QFile file(dir.path() + QStringLiteral("/Bench.lng"));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write("Bench language\r\n");
    for (const QString &key : keys)   // every key translated: the largest language file there is
        file.write(key.toLatin1() + " \xc4\xe0 " + key.toLatin1().toLower() + "\r\n");
    file.close();
    Language_Dir = dir.path();
    Settings.Font_Charset = 204;

    for (const char *language : {"English", "Bench"}) {
        Settings.Language = QLatin1String(language);
        Pass(keys, true);   // first read of the file
        std::printf("%-8s %lld keys: bracket %.2f ms, no bracket %.2f ms\n", language, (long long)keys.size(),
                    Pass(keys, true), Pass(keys, false));
    }
    return 0;
}
