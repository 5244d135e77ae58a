// Print layout files: any bytes as a layout file. The page that is read keeps every box on the
// page and right of the margin, no item twice; saved over itself it reads back to the same page,
// and a second save writes the same bytes. Bytes that are no layout are never written over.
#include "fuzz_support.h"

#include "core/prm_file.h"
#include "service/prn_layout.h"

#include <QDir>

#include <vector>

namespace {

// Gives top, left, width and height in that order: a box with Top 10, Left 20, Width 300 and
// Height 40 becomes "10,20 300x40".
QByteArray Rect_Text(const PRN_Rect &r)
{
    return QByteArray::number(r.Top) + "," + QByteArray::number(r.Left) + " " + QByteArray::number(r.Width) + "x" +
           QByteArray::number(r.Height);
}

// The page as text: sizes, colours, every slot and its place.
QByteArray Summary(const PRN_Page &p)
{
    // Two loads count as the same page when these texts are equal, so a field left out here is not
    // compared at all. Slots are written in array order, so a group or item that moves to another
    // slot makes the texts differ.
    QByteArray s = QByteArray::number(p.Width) + " " + QByteArray::number(p.Height) + " " + QByteArray::number(p.Margin) +
                   " " + QByteArray::number(p.ST_Rows) + " " + QByteArray::number(p.ST_Days);
    for (TColor c : p.Colors)
        s += " c" + QByteArray::number(c);
    // A slot with Group 0 is empty; its rectangle is left out so that leftover numbers in it
    // cannot make two equal pages differ.
    for (const PRN_Group_Slot &g : p.Group_Boxes)
        s += " g" + QByteArray::number(g.Group) + ":" + (g.Group ? Rect_Text(g.Place) : QByteArray());
    for (const PRN_Group_Slot &g : p.Pictures)
        s += " p" + QByteArray::number(g.Group) + ":" + (g.Group ? Rect_Text(g.Place) : QByteArray());
    for (const auto *pool : {&p.Edits, &p.Values})
        for (const PRN_Item_Slot &i : *pool)
            s += " i" + QByteArray::number(i.Item) + ":" + (i.Item ? Rect_Text(i.Place) : QByteArray());
    // Labels, memos and buttons add their item number only; a change in their Place alone does not
    // show in the text.
    for (const PRN_Item_Slot &i : p.Labels)
        s += " l" + QByteArray::number(i.Item);
    for (const PRN_Item_Slot &i : p.Memos)
        s += " m" + QByteArray::number(i.Item);
    for (const PRN_Item_Slot &i : p.Buttons)
        s += " b" + QByteArray::number(i.Item);
    // Only the number of rows is compared, not what they hold.
    s += " rows " + QByteArray::number(qsizetype(p.Rows.size()));
    return s;
}

void Check_Page(const PRN_Page &p)
{
    if (p.Width < PRN_Page_Width_Min || p.Width > PRN_Page_Width_Max || p.Height < PRN_Page_Height_Min ||
        p.Height > PRN_Page_Height_Max || p.Margin < 0 || p.Margin >= p.Width || p.ST_Rows < 1 ||
        p.ST_Rows > PRN_ST_Rows_Max || p.ST_Days < 1 || p.ST_Days > PRN_ST_Days_Max)
        fuzz::Finding("PRN_File_Read", "page values outside their ranges: " + Summary(p));
    // Both kinds of group slot go into one list so that the same position test covers them.
    std::vector<PRN_Group_Slot> boxes(p.Group_Boxes.begin(), p.Group_Boxes.end());
    boxes.insert(boxes.end(), p.Pictures.begin(), p.Pictures.end());
    for (const PRN_Group_Slot &g : boxes) {
            if (!g.Group)
                continue;
            const PRN_Rect &r = g.Place;
            // A box may pass the right edge only when it starts exactly at the margin, where it
            // cannot move further left. With Width 800 and Margin 50, Left 60 and Width 750 end at
            // 810 and are reported, while Left 50 and Width 900 are accepted.
            if (r.Top < 0 || r.Left < p.Margin || r.Width <= 0 || r.Height <= 0 ||
                (r.Left + r.Width > p.Width && r.Left > p.Margin))
                fuzz::Finding("PRN_File_Read", "a box off the page: " + Rect_Text(r) + " on " + Summary(p));
        }
    // Counting starts at 1 because 0 marks an empty slot, which may repeat. Edits and Values are
    // counted together, so an item with one box in each is reported too.
    for (int item = 1; item <= PRN_Items; ++item) {
        int count = 0;
        for (const auto *pool : {&p.Edits, &p.Values})
            for (const PRN_Item_Slot &i : *pool)
                count += i.Item == item;
        if (count > 1)
            fuzz::Finding("PRN_File_Read", "item " + QByteArray::number(item) + " has two boxes");
    }
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Set up once per process; each run then writes over the same file.
    static const QString path = [] {
        const QString dir = fuzz::Env().dir + QStringLiteral("/Print");
        QDir().mkpath(dir);
        return dir + QStringLiteral("/QV_Default.prn");
    }();
    PRM_Free();
    fuzz::Write_File(path, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    PRN_Page first;
    const PRN_Layout_Result read = PRN_Layout_Load(first, path, {});
    // The save is tried with the page as the refused load left it.
    if (read == PRN_Layout_Result::Not_Understood) {
        // Left as it is: the page's save is refused and the bytes stay.
        if (PRN_Layout_Save(first, path))
            fuzz::Finding("PRN_Layout_Save", "a file that is no layout was written over");
        if (fuzz::Read_File(path) != QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)))
            fuzz::Finding("PRN_Layout_Save", "a file that is no layout was changed");
    }
    // Any result other than Read ends the run here, since there is no page to check or write back.
    if (read != PRN_Layout_Result::Read) {
        PRM_Free();
        return 0;
    }
    if (PRM_Held)
        fuzz::Finding("PRN_Layout_Load", "the store is still held after a load");
    // Checked before the first save, so a bad value found here comes from the reader and not from
    // the writer.
    Check_Page(first);
    if (!PRN_Layout_Save(first, path))
        fuzz::Finding("PRN_Layout_Save", "a loaded layout was not saved: " + PRM_Error.toLatin1());
    // Kept in memory because the second save goes to the same path. These bytes may differ from
    // the input; only the two saves have to match.
    const QByteArray saved = fuzz::Read_File(path);
    PRN_Page second;
    if (PRN_Layout_Load(second, path, {}) != PRN_Layout_Result::Read)
        fuzz::Finding("PRN_Layout_Load", "the saved layout does not load");
    if (Summary(first) != Summary(second))
        fuzz::Finding("PRN_Layout_Save/PRN_Layout_Load",
                      "the page differs after a save and a load: " + Summary(first) + " then " + Summary(second));
    // Saves the page that was read back, not the first one, so the comparison below covers a full
    // load and save of the program's own output.
    if (!PRN_Layout_Save(second, path))
        fuzz::Finding("PRN_Layout_Save", "a saved layout was not saved again");
    if (const QByteArray again = fuzz::Read_File(path); again != saved)
        fuzz::Finding("PRN_Layout_Save", "a second save wrote other bytes: " + fuzz::First_Line_Difference(saved, again));
    PRM_Free();
    return 0;
}
