// The conversions between the ANSI code page of the program's texts and the
// OEM code page of the table's character fields. Both keep the length; when
// the system's two code pages are the same they change nothing.
#pragma once

#include <string>

std::string AnsiToOemText(const std::string& text);
std::string OemToAnsiText(const std::string& text);
