// The conversions between the ANSI code page of the program's texts and the
// OEM code page of the table's character fields, in place: both keep the
// length, and when the system's two code pages are the same they change
// nothing.
#pragma once

#include <cstddef>

void AnsiToOemInPlace(char* text, std::size_t length);
void OemToAnsiInPlace(char* text, std::size_t length);
