#include "core_ui/general_ui.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

int Text_Width(const QString &text, const QFont &font) { return QFontMetrics(font).horizontalAdvance(text); }

int Text_Height(const QString &text, const QFont &font)
{
    Q_UNUSED(text);
    return QFontMetrics(font).height();
}

int Wrapped_Text_Height(const QString &text, int width, const QWidget *parent)
{
    const QFont font = parent ? parent->font() : QFont();
    return QFontMetrics(font).boundingRect(QRect(0, 0, std::max(1, width), INT_MAX / 2), Qt::TextWordWrap, text.trimmed()).height();
}

int Label_Text_Width(const QString &text, const QWidget *parent)
{
    const QFont font = parent ? parent->font() : QFont();
    return QFontMetrics(font).boundingRect(QRect(), 0, text).width();
}

int Text_Width_Pixels(const QString &text, const QWidget *parent) { return Label_Text_Width(text, parent); }

namespace {

struct Fit_Result {
    int size;
    bool wrap;
};

// Point sizes are kept within 1..Fit_Size_Limit while measuring.
constexpr int Fit_Size_Limit = 400;

QFont Sized(const QFont &base, int size)
{
    QFont f = base;
    f.setPointSize(std::clamp(size, 1, Fit_Size_Limit));
    return f;
}

int Char_Height(const QFont &base, int size) { return QFontMetrics(Sized(base, size)).height(); }
int Width_At(const QFont &base, int size, const QString &text) { return QFontMetrics(Sized(base, size)).horizontalAdvance(text); }

// The size where the walk `while (holds(size) && size != end) size += step` stops (step +1 or -1),
// for a test that holds up to a boundary and not beyond it, as the heights and widths of a font do
// as its size grows. Each size tried loads a font at that size, the greater part of fitting a text,
// so few are tried: first `guess` (where the boundary is expected) and its neighbour, which settle
// it when the guess is right; otherwise doubling steps from the last size that held, then halving.
// The result is the walk's whatever the guess.
template <class Test>
int Walk(int size, int end, int step, const Test &holds, int guess)
{
    if (size == end || !holds(size))
        return size;
    const auto before = [step](int a, int b) { return step > 0 ? a < b : a > b; };
    int good = size; // holds
    int stop = end;  // fails, or the end of the walk
    if (before(good, guess) && before(guess, end)) {
        if (holds(guess)) {
            good = guess;
            const int next = guess + step;
            if (before(next, end)) {
                if (holds(next))
                    good = next;
                else
                    stop = next;
            }
        } else {
            stop = guess;
            const int previous = guess - step;
            if (before(good, previous)) {
                if (holds(previous))
                    good = previous;
                else
                    stop = previous;
            }
        }
    }
    if (stop == end) {
        for (int jump = 1;; jump *= 2) {
            const int probe = good + step * jump;
            if (!before(probe, end))
                break;
            if (!holds(probe)) {
                stop = probe;
                break;
            }
            good = probe;
        }
    }
    while (std::abs(stop - good) > 1) {
        const int middle = good + (stop - good) / 2;
        if (holds(middle))
            good = middle;
        else
            stop = middle;
    }
    return stop;
}

// Where a measure that grows in proportion to the size (a font's height or a text's width) reaches
// `limit`, from its value `measured` at `size`.
int Proportional_Size(int size, int measured, int limit)
{
    if (measured <= 0 || limit <= 0)
        return size;
    return int(std::int64_t(size) * limit / measured);
}

// A fit asked again (the same rows fitted at each refresh, the same captions on every row) is
// answered from what the same question gave before: each size tried loads or looks up a font.
template <class Result>
class Fit_Memory
{
public:
    const Result *Find(const QString &key) const
    {
        const auto it = answers_.constFind(key);
        return it == answers_.cend() ? nullptr : &*it;
    }
    Result Keep(const QString &key, Result result)
    {
        if (answers_.size() >= 512)
            answers_.clear();
        answers_.insert(key, result);
        return result;
    }

private:
    QHash<QString, Result> answers_;
};

QString Fit_Key(const QFont &font, std::initializer_list<int> numbers, const QString &text)
{
    QString key = font.key();
    for (const int n : numbers)
        key += QLatin1Char('|') + QString::number(n);
    return key + QLatin1Char('|') + text;
}

Fit_Result Fit_Measured(int min, int start, int width, int height, const QString &text, const QFont &base)
{
    const int m = min > 0 ? min : 8;
    int size = std::clamp(start, 0, Fit_Size_Limit);
    const auto lower = [&](int s) { return Char_Height(base, s) + 2 < height; };
    const auto higher = [&](int s) { return Char_Height(base, s) + 2 > height; };
    const auto wider = [&](const QString &t) { return [&base, &t, width](int s) { return Width_At(base, s, t) > width; }; };
    const auto height_guess = [&](int s) { return Proportional_Size(s, Char_Height(base, s), height - 3); };
    const auto width_guess = [&](int s, const QString &t) { return Proportional_Size(s, Width_At(base, s, t), width); };
    // Height: the largest size whose character height + 2 stays below the box height
    if (lower(size)) {
        size = Walk(size, Fit_Size_Limit, 1, lower, height_guess(size));
        --size;
    } else {
        // too high: shrink until it fits (or the minimum is reached)
        size = Walk(size, std::min(size, m), -1, higher, height_guess(size));
    }
    // Width
    size = Walk(size, std::min(size, m), -1, wider(text), width_guess(size, text));
    // Still too wide with no minimum given: shrink further, then go to two lines
    bool wrap = false;
    if (Width_At(base, size, text) > width && min == 0) {
        size = Walk(size, std::min(size, 2), -1, wider(text), width_guess(size, text));
        wrap = true;
        const QString half = text.left(text.size() / 2);
        size = Walk(size, std::min(size, m), -1, wider(half), width_guess(size, half));
    }
    return {std::max(size, 1), wrap};
}

Fit_Result Fit(int min, int start, int width, int height, const QString &text, const QFont &base)
{
    static Fit_Memory<Fit_Result> memory;
    const QString key = Fit_Key(base, {min, start, width, height}, text);
    if (const Fit_Result *known = memory.Find(key))
        return *known;
    return memory.Keep(key, Fit_Measured(min, start, width, height, text, base));
}

} // namespace

int Font_Size_To_Fit(int min, int width, int height, const QString &text, const QFont &base)
{
    return Fit(min, min, width, height, text, base).size;
}

int Pixel_Size_To_Fit_Width(const QFont &font, int start, int min, int width, const QString &text)
{
    if (start <= min)
        return start;
    static Fit_Memory<int> memory;
    const QString key = Fit_Key(font, {start, min, width}, text);
    if (const int *known = memory.Find(key))
        return *known;
    const auto advance = [&font, &text](int px) {
        QFont f = font;
        f.setPixelSize(std::max(px, 1));
        return QFontMetrics(f).horizontalAdvance(text);
    };
    const auto wider = [&](int px) { return advance(px) > width; };
    return memory.Keep(key, Walk(start, min, -1, wider, Proportional_Size(start, advance(start), width)));
}

QRect Picture_Change(const QImage &before, const QImage &after, QPoint at)
{
    const int bytes = int(after.bytesPerLine());
    const int depth = after.depth() / 8;
    const int offset = depth > 0 ? at.x() * depth : 0; // pictures of pixels smaller than a byte lie at 0
    int top = -1, bottom = -1, left = INT_MAX, right = -1;
    for (int y = 0; y < after.height(); ++y) {
        const uchar *a = before.constScanLine(y + at.y()) + offset;
        const uchar *b = after.constScanLine(y);
        const int used = depth > 0 ? after.width() * depth : bytes;
        if (std::memcmp(a, b, size_t(used)) == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        if (depth <= 0) { // pixels smaller than a byte: the whole row
            left = 0;
            right = after.width() - 1;
            continue;
        }
        int first = 0;
        while (first < left && std::memcmp(a + first * depth, b + first * depth, size_t(depth)) == 0)
            ++first;
        int last = after.width() - 1;
        while (last > right && std::memcmp(a + last * depth, b + last * depth, size_t(depth)) == 0)
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

namespace {

void Picture_Show(QLabel *label, const QImage &image, const QRect *changed)
{
    if (!label || image.isNull())
        return;
    struct Shown
    {
        QImage image;
        qint64 pixmap_key = 0; // the label's pixmap when it was handed over: another hand changes it
    };
    static QHash<const QLabel *, Shown> shown;
    if (!shown.contains(label)) // a label that goes takes its picture with it
        QObject::connect(label, &QObject::destroyed, [label] { shown.remove(label); });
    Shown &last = shown[label];
    const bool ours = last.pixmap_key != 0 && label->pixmap().cacheKey() == last.pixmap_key;
    // The part of the label that shows something new: where the new picture differs from the one
    // it replaces, when both fill the label's whole contents pixel for pixel (scaled or not);
    // else the whole label.
    QRect part = label->rect();
    if (ours && last.image.size() == image.size() && last.image.format() == image.format()
        && label->margin() == 0 && label->devicePixelRatioF() == 1.0 && label->contentsRect().size() == image.size()) {
        const QRect change = changed ? *changed & image.rect() : Picture_Change(last.image, image);
        if (change.isEmpty())
            return;
        part = change.translated(label->contentsRect().topLeft());
    } else if (ours && last.image == image) {
        return;
    }
    // An opaque picture that covers the whole label hides what lies under it: that is not painted
    // again when the picture changes.
    label->setAttribute(Qt::WA_OpaquePaintEvent, !image.hasAlphaChannel() && label->contentsRect() == label->rect()
                                                     && label->contentsRect().size() == image.size());
    if (part == label->rect() || !label->isVisible()) {
        label->setPixmap(QPixmap::fromImage(image));
    } else {
        // The rest of the label shows what it showed: only the changed part is painted again, and
        // what lies over the label elsewhere is left alone.
        const bool disabled = label->testAttribute(Qt::WA_UpdatesDisabled);
        label->setAttribute(Qt::WA_UpdatesDisabled, true);
        label->setPixmap(QPixmap::fromImage(image));
        label->setAttribute(Qt::WA_UpdatesDisabled, disabled);
        label->update(part);
    }
    last = {image, label->pixmap().cacheKey()};
}

} // namespace

void Label_Picture_Set(QLabel *label, const QImage &image) { Picture_Show(label, image, nullptr); }

void Label_Picture_Set(QLabel *label, const QImage &image, const QRect &changed)
{
    Picture_Show(label, image, &changed);
}

void Label_Font_Fit(int min, const QString &text, QLabel *label)
{
    if (!label) return;
    QFont font = label->font();
    const Fit_Result r = Fit(min, font.pointSize(), label->width(), label->height(), text, font);
    font.setPointSize(r.size);
    label->setFont(font);
    if (r.wrap) label->setWordWrap(true);
}

QString Text_Wrap_Width(int width, const QString &text, const QFont &font)
{
    const QFontMetrics fm(font);
    const int limit = width - 20;
    if (fm.horizontalAdvance(text) <= limit) return text;
    QString result, rest = text;
    while (!rest.isEmpty()) {
        QString line = rest;
        while (fm.horizontalAdvance(line) > limit) {
            const int blank = line.lastIndexOf(QLatin1Char(' '));
            if (blank <= 0) {
                // a word wider than the limit stands on a line of its own
                const int end = rest.indexOf(QLatin1Char(' '), 1);
                line = end < 0 ? rest : rest.left(end);
                break;
            }
            line = line.left(blank);
        }
        result += line;
        rest = rest.mid(line.size());
        if (rest.startsWith(QLatin1Char(' '))) rest = rest.mid(1);
        if (!rest.isEmpty()) result += QStringLiteral("\n\r");
    }
    return result;
}

// ---- Dragging ---------------------------------------------------------------------------------

namespace {
struct Drag_State {
    bool dragging = false;
    QPoint grab;
} Drag;
} // namespace

void Drag_Begin(QWidget *control, QPoint mouse)
{
    if (!control) return;
    Drag.dragging = true;
    control->raise();
    Drag.grab = mouse;
}

void Drag_Begin(QWidget *control)
{
    if (control) Drag_Begin(control, control->mapFromGlobal(QCursor::pos()));
}

void Drag_Move(QWidget *control, int min_left, QPoint mouse)
{
    if (!control || !Drag.dragging) return;
    const QWidget *parent = control->parentWidget();
    const int max_top = parent ? parent->height() - control->height() : INT_MAX;
    const int max_left = parent ? parent->width() - control->width() : INT_MAX;
    const int top = std::max(0, std::min(max_top, control->y() + mouse.y() - Drag.grab.y()));
    const int left = std::max(min_left, std::min(max_left, control->x() + mouse.x() - Drag.grab.x()));
    const QPoint moved(left - control->x(), top - control->y());
    control->move(left, top);
    Drag.grab = mouse - moved;   // the mouse measured again in the moved control
}

void Drag_Move(QWidget *control, int min_left)
{
    if (control) Drag_Move(control, min_left, control->mapFromGlobal(QCursor::pos()));
}

void Control_Drag_Begin(QWidget *control) { Drag_Begin(control); }
bool Drag_Active() { return Drag.dragging; }
void Drag_End() { Drag.dragging = false; }

// ---- Controls ---------------------------------------------------------------------------------

void Spin_Edits_Mute(QWidget *root, bool flag)
{
    if (!root) return;
    for (QWidget *w : root->findChildren<QWidget *>())
        if (w->inherits("TSpinEditFloat")) w->blockSignals(flag);
}

QWidget *Combo_List_Handle(QComboBox *combo) { return combo ? combo->view() : nullptr; }

int Combo_Text_Index(const QComboBox *combo)
{
    if (!combo) return -1;
    const QString text = combo->currentText();
    for (int i = combo->count() - 1; i >= 0; --i)
        if (combo->itemText(i) == text) return i;
    return -1;
}

void Combo_Entry_Pick(QComboBox *combo, const QString &entry)
{
    if (!combo)
        return;
    const int index = combo->findText(entry);
    if (index >= 0)
        combo->setCurrentIndex(index);
    else if (combo->isEditable())
        combo->setEditText(entry);
}

QColor Color_Value_To_QColor(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}
