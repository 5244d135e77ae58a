/*
 * Defines the one shared password state, which starts out unlocked.
 */
#include "mainwindow/psw_state.h"

PSW_State_Class PSW;
