#pragma once

// Once, from the creation of the main window: the configuration editor's start-up in ten steps
// (polarity signs, configuration object, level lamps, reply lengths, type lists, injector and
// level types, colours, defaults and feature switches, first page view, correction curves).
void CFG_Page_Init();
