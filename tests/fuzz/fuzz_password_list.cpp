// The list of remembered passwords (Passwords.txt): any bytes as the list, and a password of 1..8
// bytes taken from the input's front. A password the list holds (hashed, or in the clear as older
// lists do) is known; remembering it keeps every other entry of the list with its value, and it is
// known afterwards; a list that was not written is left as it was.
#include "fuzz_support.h"

#include "core/globals.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "link/password.h"

#include <QDateTime>

namespace {

struct Entries
{
    bool Loaded = false;
    QStringList Keys, Values;
};

Entries Entries_Of(const QString &path)
{
    Entries e;
    PRM_Free();
    e.Loaded = PRM_Load(path);
    e.Keys = PRM_Keys;
    e.Values = PRM_Values;
    PRM_Free();
    return e;
}

// The value of the first entry of a key (letters compared without case), as the store finds it.
std::optional<QString> Value_Of(const Entries &e, const QString &key)
{
    for (int i = 0; i < e.Keys.size(); ++i)
        if (e.Keys[i].compare(key, Qt::CaseInsensitive) == 0)
            return e.Values.value(i);
    return std::nullopt;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = fuzz::Env().dir + QStringLiteral("/Passwords.txt");
    static const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9));
    Settings_File.clear();   // the salt is never written anywhere
    Settings.PSW_Salt = QStringLiteral("0123456789abcdef0123456789abcdef");
    PRM_Free();

    fuzz::Input in{data, size};
    const int length = 1 + in.byte() % PSW_Password_Max;
    const QString password = QString::fromLatin1(in.take(size_t(length)));
    if (password.isEmpty())
        return 0;
    const QByteArray file = in.rest();
    fuzz::Write_File(path, file);
    const QString key = PSW_Hash_Key(password, Settings.PSW_Salt);
    if (key.size() != PSW_Hash_Key_Length)
        fuzz::Finding("PSW_Hash_Key", "a key of " + QByteArray::number(key.size()) + " characters");

    const Entries before = Entries_Of(path);
    const bool expected = before.Loaded && (Value_Of(before, key) || Value_Of(before, password));
    if (PSW_Password_Known(password, path) != expected)
        fuzz::Finding("PSW_Password_Known", expected ? "a remembered password is not known" : "a password is known that the list lacks");
    if (PRM_Held)
        fuzz::Finding("PSW_Password_Known", "the store is still held");

    const QByteArray old = fuzz::Read_File(path);
    const Entries middle = Entries_Of(path);
    if (!PSW_Password_Store(password, when, path)) {
        if (fuzz::Read_File(path) != old)
            fuzz::Finding("PSW_Password_Store", "not remembered, yet the list changed");
        PRM_Free();
        return 0;
    }
    if (PRM_Held)
        fuzz::Finding("PSW_Password_Store", "the store is still held");
    const Entries after = Entries_Of(path);
    if (!after.Loaded)
        fuzz::Finding("PSW_Password_Store", "the written list does not load");
    if (Value_Of(after, key) != when.toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")))
        fuzz::Finding("PSW_Password_Store", "the password's entry is not in the written list");
    for (int i = 0; i < middle.Keys.size(); ++i) {
        const QString &k = middle.Keys[i];
        if (k.compare(key, Qt::CaseInsensitive) == 0 || k.compare(password, Qt::CaseInsensitive) == 0)
            continue;
        if (Value_Of(after, k) != Value_Of(middle, k))
            fuzz::Finding("PSW_Password_Store", "another entry was lost or changed: key [" + fuzz::Hex(k) + "] value ["
                                                    + fuzz::Hex(middle.Values.value(i)) + "]");
    }
    if (!PSW_Password_Known(password, path))
        fuzz::Finding("PSW_Password_Known", "a password just remembered is not known");
    PRM_Free();
    return 0;
}
