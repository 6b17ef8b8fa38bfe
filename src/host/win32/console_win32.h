// The Windows console behind the C runtime's descriptors, for the pieces that draw on it and
// read its keys: the system handle of a descriptor, the console's size, and the Ctrl-C and
// Ctrl-Break that the console hands a handler instead of the input.
//
// A console whose input is not processed delivers Ctrl-C as a key like any other. Some consoles
// (wine's on a Unix terminal) deliver it to the control handler all the same: while a Terminal
// holds the console (terminal_win32.cpp), the handler takes Ctrl-C and Ctrl-Break as the break
// key typed, to be read by the key source in turn, and sets the break event.
#pragma once

#include <windows.h>

#include "host/terminal/terminal_size.h"

namespace zambro {

// The system handle of a C runtime descriptor; INVALID_HANDLE_VALUE when there is none.
HANDLE console_handle(int fd);

// True when `handle` is a console's input or screen buffer.
bool is_console(HANDLE handle);

// The size of the console's window (not of its buffer, which may hold many more rows).
// 80 x 25 when `handle` is no console screen buffer.
TerminalSize console_window_size(HANDLE handle);

// True while a Terminal holds a console that passes escape sequences on to the terminal it
// runs in instead of acting on them (see pass_through_console.h).
bool console_passes_sequences_on();

// Takes the Ctrl-C or Ctrl-Break that the handler recorded since the last call, once each.
bool take_console_break();
// Set while a break is recorded and not yet taken; for WaitForMultipleObjects. Null before a
// Terminal first held the console.
HANDLE console_break_event();

}  // namespace zambro
