#pragma once
// The navigator of the configuration editor: the overview of ten pages as big icons in rows of
// four with their captions, the strip of small icons under the help line with a frame around the
// current page, and the paging (mouse on an icon, the Close, Back and Next buttons, the arrow keys
// of the main window).
//
// Paging lock: while Config_Editor_Data.CFG_Page_Lock is set, CFG_Page_Show does nothing, so a
// hot key cannot switch the page under an edit that is being typed in. The change handlers of the
// petrol-to-gas temperature and pressure edits set it; every navigation by mouse or by the page
// buttons clears it (CFG_Page_Click) before it shows a page; the arrow-key paging of the main
// window does not.

#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>

class QImage;
class QWidget;

// Icon file (in Config_PNG) and caption key of page n (1..10); empty for any other n.
QString CFG_Page_Icon_File(int n);
QString CFG_Page_Caption_Key(int n);

// The navigator's geometry in design pixels of Panel_CFG for a page area of W x H (the root panel
// without the indicator column, info bar and page bar), a help line help_width wide and the
// enabled flags [1..10]. Index k of the arrays is page k; a disabled page has empty rectangles.
struct CFG_Navigator_Geometry
{
    int Rows = 0;
    int Size = 0;                      // big icons, square
    int Top0 = 0, Left0 = 0;
    std::array<QRect, 11> Icon{};
    std::array<QRect, 11> Caption{};
    int Small = 0;                     // small icons, square
    int Margin = 0;                    // left margin of the small-icon strip
    std::array<QRect, 11> Small_Icon{};
};
CFG_Navigator_Geometry CFG_Navigator_Compute(int W, int H, int help_width, const std::array<bool, 11> &enabled);

// The frame around small icon `icon` (left - 2, width + 4; top 2, height s + 4).
QRect CFG_Navigator_Frame_Rect(const QRect &icon);

// The widgets the navigator made (index = page; null for a disabled page).
struct CFG_Navigator_Widgets
{
    std::array<QPointer<QLabel>, 11> Icon{};
    std::array<QPointer<QLabel>, 11> Caption{};
    std::array<QPointer<QLabel>, 11> Small{};
    QPointer<QLabel> Frame;
};
const CFG_Navigator_Widgets &CFG_Navigator();

// Creates (once) or places again the icons, captions, small icons and frame; clears the lock and
// shows the overview.
void CFG_Navigator_Build();
// The frame around the current page's small icon, or hidden on the overview.
void CFG_Navigator_Frame_Place();
// Caption texts of the pages in the current language; a page without its icon file gets the
// caption drawn onto its big and small icon.
void CFG_Navigator_Hints();
// The small icons of pages 1..10 (null for a disabled page), for the strip's layout.
std::array<QWidget *, 10> CFG_Navigator_Icons();
// The picture of an icon without its file: an empty image of w x h with the caption drawn at
// (6, -3) in the given font pixel size.
QImage CFG_Navigator_Caption_Image(int w, int h, const QString &caption, int font_size);

// Shows page n (n < 1: the overview); nothing while the paging lock is set. Searches from n in the
// direction of travel for an enabled page.
void CFG_Page_Show(std::int16_t n);
// The page n stands for, with Back and Next enabled or disabled at the ends; 0 for a disabled page.
int CFG_Page_Resolve(std::int16_t n);
// A navigation by mouse or page button: clears the lock, shows page n and, in master mode, writes
// the viewer's window state.
void CFG_Page_Click(int n);
void Button_CFG_Btn_CloseClick();
void Button_CFG_Btn_BackClick();
void Button_CFG_Btn_NextClick();
