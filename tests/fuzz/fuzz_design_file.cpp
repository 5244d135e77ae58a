// Design files of the interactive view: any bytes as a design file. A file that loads is saved over
// itself (keys the program does not write stay), loads again to the same design, and a second save
// writes the same bytes.
#include "fuzz_support.h"

#include "core/f1_design.h"
#include "core/prm_file.h"

#include <QDir>

#include <memory>

namespace {

// Gives a widget's place as "Top,Left WidthxHeight" for a finding's text: Top 10, Left 20, Width
// 300 and Height 40 read "10,20 300x40".
QByteArray Place_Text(const F1_Design_Page_Class &p)
{
    return QByteArray::number(p.Top) + "," + QByteArray::number(p.Left) + " " + QByteArray::number(p.Width) + "x"
           + QByteArray::number(p.Height);
}

// Caption and image go through fuzz::Hex since they come from arbitrary input bytes. Difference
// passes the raw record, not the Plain one, so a lone blank still shows in the report.
QByteArray Box_Text(const F1_Box_Record &r)
{
    return QByteArray::number(r.Top) + "," + QByteArray::number(r.Left) + " " + QByteArray::number(r.Width) + "x"
           + QByteArray::number(r.Height) + " caption [" + fuzz::Hex(r.Caption_Hint) + "] image [" + fuzz::Hex(r.Image_Hint)
           + "] dim " + QByteArray::number(r.Dimension) + " transparent " + QByteArray::number(r.Transparent) + " ground "
           + QByteArray::number(r.Color_Ground) + " font " + QByteArray::number(r.Color_Font) + " frame "
           + QByteArray::number(r.Frame) + " assign " + QByteArray::number(r.Assign_CFG) + " logic "
           + QByteArray::number(r.Logic_CFG) + " data " + QByteArray::number(r.Data_GEN) + " front "
           + QByteArray::number(r.BringToFront);
}

// A key with nothing after it reads as one blank, which the writer's form ("KEY  {}") reads back
// as empty, as in the files of the Windows builds: the two count as the same text.
F1_Box_Record Plain(F1_Box_Record r)
{
    // Only a text of exactly one blank is cleared; two blanks against none still count as a
    // difference. The record is a copy, so the compared design keeps its blank.
    if (r.Caption_Hint == QLatin1String(" "))
        r.Caption_Hint.clear();
    if (r.Image_Hint == QLatin1String(" "))
        r.Image_Hint.clear();
    return r;
}

// The first difference between two loaded designs; empty when they are equal.
QByteArray Difference(const F1_Design_Model &a, const F1_Design_Model &b)
{
    if (a.Creator.Panel_Color != b.Creator.Panel_Color || a.Creator.Grid_On != b.Creator.Grid_On
        || a.Creator.Grid_Step != b.Creator.Grid_Step)
        return "design settings";
    for (int n = 0; n < F1_Widget_Count; ++n) {
        // Presence is settled before the place is looked at, so the test of a's flag below holds
        // for b as well. The place of a widget absent from both designs is not compared.
        if (a.F1_Widget_Present[n] != b.F1_Widget_Present[n])
            return "widget " + QByteArray::number(n + 1) + " present";
        const F1_Design_Page_Class &p = a.Widget_Place[n], &q = b.Widget_Place[n];
        if (a.F1_Widget_Present[n] && (p.Top != q.Top || p.Left != q.Left || p.Width != q.Width || p.Height != q.Height))
            return "widget " + QByteArray::number(n + 1) + " place " + Place_Text(p) + " then " + Place_Text(q);
    }
    for (const F1_Box_Kind kind : F1_Box_Kinds) {
        const F1_Box_Table &s = a.Table(kind), &t = b.Table(kind);
        const QByteArray name = F1_Box_Prefix(kind).toLatin1();
        // Equal counts are needed before the loop below, which indexes both tables up to s.Count.
        if (s.Count != t.Count)
            return name + "count " + QByteArray::number(s.Count) + " then " + QByteArray::number(t.Count);
        for (int i = 0; i < s.Count; ++i)
            if (!(Plain(s.Records[i]) == Plain(t.Records[i])))
                return name + "box " + QByteArray::number(i + 1) + ": " + Box_Text(s.Records[i]) + " then "
                       + Box_Text(t.Records[i]);
    }
    return {};
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Runs once per process: the folder is made on the first input and the same file is
    // overwritten by each later one.
    static const QString path = [] {
        const QString dir = fuzz::Env().dir + QStringLiteral("/Design");
        QDir().mkpath(dir);
        return dir + QStringLiteral("/F1_Design_KB.ini");
    }();
    // The store outlives a run, so it is emptied first; otherwise keys held from an earlier input
    // could affect this one.
    PRM_Free();
    fuzz::Write_File(path, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    auto first = std::make_unique<F1_Design_Model>();
    // A refused file is a normal outcome for arbitrary bytes and no finding; only the store has to
    // be released.
    if (!F1_Design_Load(path, *first)) {
        PRM_Free();
        return 0;
    }
    if (PRM_Held)
        fuzz::Finding("F1_Design_Load", "the store is still held after a load");
    // Checked before the counts are used as loop bounds in Difference.
    for (const F1_Box_Kind kind : F1_Box_Kinds)
        if (first->Table(kind).Count < 0 || first->Table(kind).Count > F1_Box_Max)
            fuzz::Finding("F1_Design_Load", "a box count outside 0..100");

    QString error;
    if (!F1_Design_Save(path, *first, &error))
        fuzz::Finding("F1_Design_Save", "a loaded design was not saved: " + error.toLatin1() + " / " + PRM_Error.toLatin1());
    // Taken before the second save overwrites the file, as the reference for the last comparison.
    const QByteArray saved = fuzz::Read_File(path);

    // A fresh model, so a value the save lost cannot be masked by one left from the first load.
    auto second = std::make_unique<F1_Design_Model>();
    if (!F1_Design_Load(path, *second))
        fuzz::Finding("F1_Design_Load", "the saved design does not load");
    if (const QByteArray diff = Difference(*first, *second); !diff.isEmpty())
        fuzz::Finding("F1_Design_Save/F1_Design_Load", "the design differs after a save and a load: " + diff);
    // Saves the reloaded design over the program's own output, where nothing should be left to
    // change.
    if (!F1_Design_Save(path, *second, &error))
        fuzz::Finding("F1_Design_Save", "a saved design was not saved again: " + error.toLatin1());
    if (const QByteArray again = fuzz::Read_File(path); again != saved)
        fuzz::Finding("F1_Design_Save", "a second save wrote other bytes: [" + fuzz::Hex(saved) + "] then [" + fuzz::Hex(again) + "]");
    PRM_Free();
    return 0;
}
