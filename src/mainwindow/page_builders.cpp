/*
 * Defines the one registry that owners fill; each pointer starts null.
 */
#include "mainwindow/page_builders.h"

Page_Builders_Class Page_Builders;
