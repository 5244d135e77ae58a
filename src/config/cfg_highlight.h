#pragma once
// Factory-default highlighting of the configuration pages: a control whose field differs from its
// factory default is painted in the highlight colour (colour item 55); edits otherwise take the
// window colour, check boxes and radio buttons the button face. Nothing is repainted while the
// skin paints the controls (Settings.Skin_On).

// The highlight default of the enrichment pressure drop (the word shared with the RPM enrichment).
constexpr int CFG_PI_Extra_Vacuum_Default = 90;
// The acceleration-correction cycles are compared with this whatever the firmware's default.
constexpr int CFG_Inject_Corr_Count_Highlight = 2000;

void CFG_Defaults_Highlight();

// The colours for the rows whose highlight is their own (CFG_Highlight_Rule::Own): an edit or a box
// at its default or away from it, or the plain colour of an edit (window) or a box (button face).
class QWidget;
void CFG_Paint_Edit(QWidget *w, bool at_default);
void CFG_Paint_Box(QWidget *w, bool at_default);
void CFG_Paint_Window(QWidget *w);
void CFG_Paint_Face(QWidget *w);
// The holding modulation's frequency text painted against the period's default (by the family)
// while the modulation's caption is enabled, and left as it is while that caption is greyed.
void Edit_CFG_GI_ImpFreqPaint();
