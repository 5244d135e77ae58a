/*
 * Lets the user switch sound events on and off, play them and edit the one parameter some of them
 * have, working directly on the shared Sound and Settings state. List rows and event numbers are
 * the same index, so a selected or ticked row leads straight to its entry in Sound. User actions
 * arrive through Qt signals, change that state, and then rebuild the selected event's file line,
 * Play button and parameter editor. Because filling widgets from code raises some of the same
 * signals, filling_ is set around such updates and the handlers that write state return early
 * while it is set.
 */
#include "mainwindow/form_sound.h"

#include "core/lng.h"
#include "core/settings.h"
#include "core_ui/user_font.h"
#include "mainwindow/sound_alerts.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

TForm_Sound *Form_Sound = nullptr;

// ---- The parameter's up-down --------------------------------------------------------------------

TUpDown_Param::TUpDown_Param(QWidget *parent)
    : QSpinBox(parent)
{
    // Typed digits are reported when editing ends, not at each key press, so a half-typed number
    // is not stored as the parameter.
    setKeyboardTracking(false);
}

// The spin box counts in whole raw units and only the text is scaled: with Divider 10 and Decimals
// 1, a value of 125 reads "12.5".
QString TUpDown_Param::textFromValue(int value) const
{
    if (Divider <= 1)
        return QString::number(value);
    return QString::number(double(value) / Divider, 'f', Decimals);
}

// Reverses textFromValue: with Divider 10, "12,5" becomes 12.5 and then 125. Rounding rather than
// truncating keeps a product just under a whole number from losing a unit. Text that is no number
// leaves the current value, and a Divider below 1 counts as 1.
int TUpDown_Param::valueFromText(const QString &text) const
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double shown = t.toDouble(&ok);
    if (!ok)
        return value();
    return int(std::lround(shown * std::max(1, Divider)));
}

QValidator::State TUpDown_Param::validate(QString &input, int &) const
{
    QString t = input.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Beginnings of a number must pass as Intermediate, otherwise the field could not be emptied
    // or a minus sign typed first.
    if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String(".") || t == QLatin1String("-."))
        return QValidator::Intermediate;
    bool ok = false;
    const double shown = t.toDouble(&ok);
    if (!ok)
        return QValidator::Invalid;
    const long raw = std::lround(shown * std::max(1, Divider));
    // The range is checked in raw units. A number outside it is Intermediate, not Invalid, because
    // it may be on its way to a good one: with a minimum of 10, the "1" of "15" has to be accepted
    // first.
    return raw >= minimum() && raw <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

// ---- The window ---------------------------------------------------------------------------------

namespace {

// Returns the widget with its own type, so creating, naming and assigning it fit in one statement.
template <typename W>
W *Named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TForm_Sound::TForm_Sound(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Sound"), QStringLiteral("Form_Sound"), QString(), parent)
{
    Label_Sound_Events = Named(new QLabel(this), "Label_Sound_Events");
    CheckListBox_Sound = Named(new QListWidget(this), "CheckListBox_Sound");
    CheckBox_Sound = Named(new QCheckBox(this), "CheckBox_Sound");
    Label_Sound_ON = Named(new QLabel(this), "Label_Sound_ON");
    Button_Play = Named(new QPushButton(this), "Button_Play");
    Button_Default = Named(new QPushButton(this), "Button_Default");
    Label_Sound_File = Named(new QLabel(this), "Label_Sound_File");
    Label_AddParam = Named(new QLabel(this), "Label_AddParam");
    UpDown_AddParam = Named(new TUpDown_Param(this), "UpDown_AddParam");
    Edit_AddParam = Named(UpDown_AddParam->Edit(), "Edit_AddParam");
    Label_Evets_msg = Named(new QLabel(this), "Label_Evets_msg");

    for (int e = 0; e < Sound_Event_Count; ++e) {
        // Constructing the item with the list as parent appends it, which is what makes row e
        // stand for event e. Sorting or inserting rows would break that.
        auto *item = new QListWidgetItem(CheckListBox_Sound);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    CheckListBox_Sound->setSelectionMode(QAbstractItemView::SingleSelection);
    CheckListBox_Sound->setUniformItemSizes(true);
    // Tall enough for every event without scrolling.
    const int row = std::max(CheckListBox_Sound->sizeHintForRow(0), CheckListBox_Sound->fontMetrics().height());
    // The items have no text yet, so the font height serves as a lower limit for the row height.
    // With rows of 20 pixels, 24 events and a frame of 1, the minimum is 480 + 2 + 4 = 486.
    CheckListBox_Sound->setMinimumSize(300, row * Sound_Event_Count + 2 * CheckListBox_Sound->frameWidth() + 4);
    Label_Sound_ON->installEventFilter(this);
    Label_Sound_File->setMinimumWidth(300);
    UpDown_AddParam->setMinimumWidth(90);
    Label_Evets_msg->setMinimumHeight(Label_Evets_msg->fontMetrics().height() + 4);

    auto *side = new QVBoxLayout;
    auto *master = new QHBoxLayout;
    master->addWidget(CheckBox_Sound);
    master->addWidget(Label_Sound_ON, 1);
    side->addLayout(master);
    side->addSpacing(8);
    side->addWidget(Button_Play);
    side->addWidget(Button_Default);
    side->addStretch(1);

    auto *param = new QHBoxLayout;
    param->addWidget(Label_AddParam, 1);
    param->addWidget(UpDown_AddParam);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label_Sound_Events, 0, 0);
    grid->addWidget(CheckListBox_Sound, 1, 0);
    grid->addLayout(side, 1, 1);
    grid->addWidget(Label_Sound_File, 2, 0, 1, 2);
    grid->addLayout(param, 3, 0, 1, 2);
    grid->addWidget(Label_Evets_msg, 4, 0, 1, 2);
    grid->setColumnStretch(0, 1);

    Timer_Sound = Sound_Timer();
    // The timers belong to the sound model and are only borrowed here. One that is already running
    // is left alone, since start() would begin its 10 s interval again.
    Timer_Sound_Lambda = Sound_Lambda_Timer();
    // The mixture timer runs from the start.
    if (Timer_Sound_Lambda && !Timer_Sound_Lambda->isActive())
        Timer_Sound_Lambda->start(10000);

    connect(CheckListBox_Sound, &QListWidget::currentRowChanged, this, [this](int) { CheckListBox_SoundClick(); });
    // itemChanged also fires for new texts and for ticks set from code, so Translate and Refresh
    // depend on filling_ to keep this handler quiet.
    connect(CheckListBox_Sound, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { CheckListBox_SoundClickCheck(item); });
    connect(UpDown_AddParam, &QSpinBox::valueChanged, this, [this](int value) { UpDown_AddParamChanging(value); });
    connect(Button_Play, &QPushButton::clicked, this, [this] { Button_PlayClick(); });
    connect(Button_Default, &QPushButton::clicked, this, [this] { Button_DefaultClick(); });
    // clicked, unlike toggled, is not raised by setChecked, so Refresh can set the box without
    // running the handler.
    connect(CheckBox_Sound, &QCheckBox::clicked, this, [this] { CheckBox_SoundClick(); });
    connect(&Sound_Notifier(), &Sound_Signals::Pending_Changed, Label_Evets_msg, &QLabel::setText);

    Translate();
    Refresh();
    Button_Play->setEnabled(false);
    Editor_Hide();
}

void TForm_Sound::Translate()
{
    Apply_Caption();
    Label_Sound_Events->setText(LNG_Text_Or_Key(QStringLiteral("Label_Sound_Events")));
    Label_Sound_ON->setText(LNG_Text_Or_Key(QStringLiteral("Label_Sound_ON")));
    Button_Default->setText(LNG_Text_Or_Key(QStringLiteral("Button_Default")));
    Button_Play->setText(LNG_Text_Or_Key(QStringLiteral("Button_Sound_Play")));
    // The previous value is restored instead of false, so a caller that has already set filling_
    // stays protected.
    const bool was = filling_;
    filling_ = true;
    for (int e = 0; e < Sound_Event_Count; ++e)
        if (QListWidgetItem *item = CheckListBox_Sound->item(e))
            item->setText(LNG_Text_Or_Key(QStringLiteral("Label_Sound_") + Sound_Event_Name(e)));
    filling_ = was;
}

// Brings only the ticks, the master switch and the queue text up to date. The selected event's
// details need CheckListBox_SoundClick afterwards.
void TForm_Sound::Refresh()
{
    const bool was = filling_;
    filling_ = true;
    for (int e = 0; e < Sound_Event_Count; ++e)
        if (QListWidgetItem *item = CheckListBox_Sound->item(e))
            item->setCheckState(Sound.Sound_Enabled[std::size_t(e)] ? Qt::Checked : Qt::Unchecked);
    CheckBox_Sound->setChecked(Settings.Sound_ON);
    Label_Evets_msg->setText(Sound_Pending_Text());
    filling_ = was;
}

int TForm_Sound::Selected_Event() const
{
    const int row = CheckListBox_Sound->currentRow();
    return row >= 0 && row < Sound_Event_Count ? row : -1;
}

void TForm_Sound::Editor_Hide()
{
    Label_AddParam->hide();
    UpDown_AddParam->hide();
}

void TForm_Sound::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    FormShow();
}

void TForm_Sound::FormShow()
{
    Apply_User_Font(this, UF_Face);
    Translate();
    Refresh();
    Button_Play->setEnabled(false);
    Label_Sound_File->clear();
    Editor_Hide();
}

// Rebuilds the details of the selected event from the state. Play starts disabled and is enabled
// only once the event is found switched on, its file present and the master switch on; the early
// returns rely on that. The parameter editor does not depend on the master switch.
void TForm_Sound::CheckListBox_SoundClick()
{
    const int e = Selected_Event();
    Button_Play->setEnabled(false);
    if (e < 0) {
        Label_Sound_File->clear();
        Editor_Hide();
        return;
    }
    const std::size_t i = std::size_t(e);
    if (!Sound.Sound_Enabled[i] || !Sound_File_Exists(e)) {
        Label_Sound_File->setText(LNG_Text_Or_Key(Sound.Sound_Enabled[i] ? QStringLiteral("Error_File_not_found")
                                                              : QStringLiteral("Label_NoSound")));
        Editor_Hide();
        return;
    }
    Button_Play->setEnabled(Settings.Sound_ON);
    Label_Sound_File->setText(LNG_Text_Or_Key(QStringLiteral("File")) + QStringLiteral(" : ") + Sound_Event_Name(e)
                              + QStringLiteral(".wav"));
    const Sound_Param_Editor p = Sound_Param_Editor_Of(e);
    if (!p.Has) {
        Editor_Hide();
        return;
    }
    Label_AddParam->setText(LNG_Text_Or_Key(QStringLiteral("Label_Sound_") + Sound_Event_Name(e) + QStringLiteral("_AP"))
                            + QStringLiteral(", ") + LNG_Text_Or_Key(QString::fromLatin1(p.Unit_Key)));
    // setRange and setValue can emit valueChanged, which would write a clamped number over the
    // stored parameter. Divider and Decimals come first so that the new texts are formatted for
    // this event.
    const bool was = filling_;
    filling_ = true;
    UpDown_AddParam->Divider = p.Divider;
    UpDown_AddParam->Decimals = p.Decimals;
    UpDown_AddParam->setRange(p.Min, p.Max);
    UpDown_AddParam->setSingleStep(p.Step);
    // setValue clamps to the range: with 10 to 50 and a stored 60 the spin box holds 50, while
    // Sound_Param keeps 60 until the user changes the value.
    UpDown_AddParam->setValue(Sound.Sound_Param[i]);
    // The edit shows the stored value even where it lies outside the editor's range.
    Edit_AddParam->setText(Sound_Param_Text(e, Sound.Sound_Param[i]));
    filling_ = was;
    Label_AddParam->show();
    UpDown_AddParam->show();
}

void TForm_Sound::CheckListBox_SoundClickCheck(QListWidgetItem *item)
{
    if (filling_ || !item)
        return;
    const int e = CheckListBox_Sound->row(item);
    // The returned state, not the requested one, goes back into the tick, so the list shows what
    // was actually set. Without filling_ that write could call this handler again.
    const bool on = Sound_Enable_Set(e, item->checkState() == Qt::Checked);
    const bool was = filling_;
    filling_ = true;
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    filling_ = was;
    // A box can be ticked in a row that is not selected; the details then belong to another event
    // and stay as they are.
    if (e == Selected_Event())
        CheckListBox_SoundClick();
}

// Stores the raw, undivided number: 12.5 shown with Divider 10 is kept as 125.
void TForm_Sound::UpDown_AddParamChanging(int value)
{
    const int e = Selected_Event();
    if (filling_ || e < 0 || !Sound_Param_Editor_Of(e).Has)
        return;
    Sound.Sound_Param[std::size_t(e)] = value;
}

void TForm_Sound::Button_PlayClick()
{
    const int e = Selected_Event();
    if (e >= 0 && Sound.Sound_Enabled[std::size_t(e)])
        Sound_Play(e);
}

void TForm_Sound::Button_DefaultClick()
{
    Sound_Defaults();
    Refresh();
    // Refresh does not touch the details, so the selected event's parameter is reloaded here.
    CheckListBox_SoundClick();
}

void TForm_Sound::CheckBox_SoundClick()
{
    Sound_Master_Set(CheckBox_Sound->isChecked());
    // Whether Play is enabled depends on Settings.Sound_ON, so the details are worked out again
    // after the switch.
    CheckListBox_SoundClick();
}

void TForm_Sound::Label_Sound_ONClick()
{
    CheckBox_Sound->setChecked(!CheckBox_Sound->isChecked());
    // setChecked raises no clicked signal, so the handler has to be called directly.
    CheckBox_SoundClick();
}

// The caption is a separate QLabel without a click signal; a left-button release on it acts as a
// click on the box and is consumed here.
bool TForm_Sound::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label_Sound_ON && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Label_Sound_ONClick();
        return true;
    }
    return TForm_Base::eventFilter(watched, event);
}
