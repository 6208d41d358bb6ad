// The wide-character ncurses interface, for the few files that talk to the terminal.
#pragma once

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
