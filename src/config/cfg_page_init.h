#pragma once

// Once, from the creation of the main window: the configuration editor's start-up in ten steps
// (polarity signs, configuration object, level lamps, reply lengths, type lists, injector and
// level types, colours, defaults and feature switches, first page view, correction curves).
// When the window's page controls wait (TForm_Orvix::CFG_Controls_Later), only what does not
// touch them: the configuration object, the type lists, the indicator column's injector panels.
void CFG_Page_Init();

// The page controls that start-up left for later: built, placed, given their texts, the type
// lists, the feature switches and the page-5 rows, then filled from the configuration as it is
// now. Run once the main window has painted, or by CFG_Pages() when the pages are first reached;
// nothing when they are built already.
void CFG_Pages_Build();

// CFG_Pages_Build for the start's own step (after the first paint, or when the window opens on
// the pages): the controls show what the start would have shown.
void CFG_Pages_Build_Of_Start();

// True while CFG_Page_Init runs with the page controls waiting: CFG_Pages() then answers nullptr
// instead of building them.
bool CFG_Pages_Held();
