/*
 * Keeps the rows' data and derives what each row shows from it. Rows_From_Image moves bytes and
 * validity out of the status block, Shown_Word masks the block's word by that validity, and
 * Row_Update turns Status_Word and the bytes into text and state. Nothing here emits Changed, so a
 * caller tells the view afterwards. The row conversions at the end read the shared model,
 * whichever instance calls them.
 */
#include "diagnostics/obd_page_model.h"

#include "diagnostics/obd_exchange_state.h"
#include "diagnostics/obd_scan_rows.h"
#include "link/diagnostics_data.h"

#include <algorithm>

OBD_Page_Model &OBD_Model()
{
    static OBD_Page_Model model;
    return model;
}

namespace {

// Tests against the array's limit, not Row_Count, so a row converts even before the page has built
// it.
bool Row_Ok(int row) { return row >= 1 && row <= OBD_Model_Rows_Max; }

int Command_Of(int row) { return OBD_Scan_Rows[std::size_t(row)].Num; }

} // namespace

void OBD_Page_Model::Rows_Reset(int count)
{
    Row_Count = std::clamp(count, 0, OBD_Model_Rows_Max);
    Selected_Row = 0;
    // Runs over all eight rows, so rows beyond a smaller count keep no old text; their Value
    // records stay.
    for (int row = 1; row <= OBD_Model_Rows_Max; ++row) {
        Rows[std::size_t(row)].Text.clear();
        Rows[std::size_t(row)].State = OBD_Value_State::Grey;
    }
}

bool OBD_Page_Model::Row_Update(int row)
{
    if (!Row_Exists(row))
        return false;
    OBD_Row_Model &r = Rows[std::size_t(row)];
    if (Diagnostics_Data.OBD_Playback) {
        r.State = OBD_Value_State::Aqua;
        r.Text = OBD_PID_Value_Text(row);
        return false;
    }
    // Cleared first, so a row that turns red, grey or stays blue shows no old value.
    r.Text.clear();
    const bool chosen = Selected_Row == row;
    // Mask bit 0 belongs to row 3 and bit 5 to row 8; testing rows 1 and 2 first keeps the shift
    // from going negative.
    const bool scanned = row <= 2
                         || (!chosen && OBD_Scan_Rows[std::size_t(row)].On
                             && (OBD_Exchange.Scan_Mask & (1u << (row - 3))));
    if (scanned) {
        if (Status_Word & OBD_Status_Row_Bit(row)) {
            r.State = OBD_Value_State::Lime;
            r.Text = OBD_PID_Value_Text(row);
            return true;
        }
        r.State = OBD_Value_State::Red;
    } else if (!chosen) {
        r.State = OBD_Value_State::Grey;
    }
    return false;
}

void OBD_Page_Model::Rows_Red(bool keep_selected)
{
    for (int row = 1; row <= Row_Count; ++row)
        if (!(keep_selected && row == Selected_Row))
            Rows[std::size_t(row)].State = OBD_Value_State::Red;
}

void OBD_Page_Model::Row_State_Set(int row, OBD_Value_State state)
{
    if (Row_Exists(row))
        Rows[std::size_t(row)].State = state;
}

void OBD_Page_Model::Row_Text_Clear(int row)
{
    if (Row_Exists(row))
        Rows[std::size_t(row)].Text.clear();
}

void OBD_Page_Model::Rows_From_Image(int rows)
{
    for (int row = 1; row <= std::min(rows, OBD_Model_Rows_Max); ++row) {
        const int command = Command_Of(row);
        OBD_Row_Value &v = Rows[std::size_t(row)].Value;
        v.Bytes = OBD_Status_Row_Bytes(Image, row, command);
        v.Valid = OBD_Status_Row_Has_Value(Image, row, command);
    }
}

std::uint16_t OBD_Page_Model::Shown_Word() const
{
    std::uint16_t word = Image.Word;
    // Rows not built count too: without a valid value their bits are cleared.
    for (int row = 1; row <= OBD_Model_Rows_Max; ++row)
        if (!Rows[std::size_t(row)].Value.Valid)
            word &= std::uint16_t(~OBD_Status_Row_Bit(row));
    return word;
}

// ---- A row's value and its command ----------------------------------------------------------------

QString OBD_PID_Value_Text(int row)
{
    return Row_Ok(row) ? OBD_Value_Text(Command_Of(row), OBD_Model().Rows[std::size_t(row)].Value.Bytes) : QString();
}

QString OBD_PID_Unit_Text(int row) { return Row_Ok(row) ? OBD_Unit_Text(Command_Of(row)) : QString(); }

std::uint16_t OBD_PID_Raw_Value(int row)
{
    return Row_Ok(row) ? OBD_Raw_Value(Command_Of(row), OBD_Model().Rows[std::size_t(row)].Value.Bytes) : 0;
}

void OBD_PID_Raw_Store(int row, std::uint16_t raw)
{
    // Changes neither Valid, Text nor State; the row shows the new value after Row_Update.
    if (Row_Ok(row))
        OBD_Raw_Store(Command_Of(row), raw, OBD_Model().Rows[std::size_t(row)].Value.Bytes);
}
