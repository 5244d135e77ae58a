#pragma once
// Shared set-up of the fuzz targets: one QCoreApplication for the whole process, Qt messages
// silenced (set ORVIX_FUZZ_VERBOSE=1 to see them), a private temporary folder under TMPDIR (kept with
// ORVIX_FUZZ_KEEP=1), and a
// way to stop with a readable reason when a property does not hold.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QStringList>

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace fuzz {

inline void Quiet_Message(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "qFatal: %s\n", qPrintable(text));
        std::abort();
    }
}

// The process-wide Qt application and temporary folder; created on first use.
struct Environment
{
    QString dir;   // private temporary folder, removed at exit

    Environment()
    {
        static int argc = 1;
        static char name[] = "orvix-fuzz";
        static char *argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!qEnvironmentVariableIsSet("ORVIX_FUZZ_VERBOSE"))
            qInstallMessageHandler(Quiet_Message);
        new QCoreApplication(argc, argv);   // lives until the process ends
        QByteArray base = qgetenv("TMPDIR");
        if (base.isEmpty())
            base = "/tmp";
        QByteArray pattern = base + "/orvix-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        dir = QString::fromLocal8Bit(pattern);
        // ORVIX_FUZZ_KEEP=1 keeps the folder (the files of the last run) for a look afterwards.
        if (!qEnvironmentVariableIsSet("ORVIX_FUZZ_KEEP")) {
            static QString to_remove;
            to_remove = dir;
            std::atexit([] { QDir(to_remove).removeRecursively(); });
        } else {
            std::fprintf(stderr, "orvix-fuzz: files kept in %s\n", qPrintable(dir));
        }
    }
};

inline Environment &Env()
{
    static Environment env;
    return env;
}

inline QByteArray Hex(const QByteArray &bytes, int limit = 200)
{
    QByteArray h = bytes.left(limit).toHex(' ');
    if (bytes.size() > limit)
        h += " ...";
    return h;
}

inline QByteArray Hex(const QString &latin1_text, int limit = 200) { return Hex(latin1_text.toLatin1(), limit); }

// The first line where two texts differ, both ways, for a report.
inline QByteArray First_Line_Difference(const QByteArray &a, const QByteArray &b)
{
    const QList<QByteArray> x = a.split('\n'), y = b.split('\n');
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i)
        if (x.value(i) != y.value(i))
            return "line " + QByteArray::number(i + 1) + ": [" + Hex(x.value(i)) + "] then [" + Hex(y.value(i)) + "]";
    return "no line differs";
}

// A property does not hold: the reason on stderr, then abort() so that libFuzzer keeps the input.
[[noreturn]] inline void Finding(const char *routine, const QByteArray &what)
{
    std::fprintf(stderr, "\n==== FINDING in %s: %s\n", routine, what.constData());
    std::fflush(stderr);
    std::abort();
}

// The file at path holds exactly bytes afterwards (plain write, no temporary file: cheap per run).
inline void Write_File(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || (!bytes.isEmpty() && ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())) {
        std::perror(qPrintable(path));
        std::abort();
    }
    ::close(fd);
}

// The file's bytes; a null array when it cannot be read.
inline QByteArray Read_File(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return QByteArray();
    return f.read(f.size() + 1);
}

// Reads bytes from the front of the fuzz input.
struct Input
{
    const unsigned char *data;
    size_t size;
    size_t pos = 0;

    unsigned char byte() { return pos < size ? data[pos++] : 0; }
    bool empty() const { return pos >= size; }
    size_t left() const { return size - pos; }
    QByteArray take(size_t n)
    {
        n = std::min(n, left());
        QByteArray b(reinterpret_cast<const char *>(data + pos), qsizetype(n));
        pos += n;
        return b;
    }
    QByteArray rest() { return take(left()); }
};

}   // namespace fuzz
