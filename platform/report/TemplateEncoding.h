// The text of a template file in the Windows ANSI code page, which is what
// the template reader works in. Notepad and other current editors save UTF-8,
// with or without the byte-order mark; older ones save the ANSI code page
// (Windows-1251 for Russian texts). Both are read right.
#pragma once

#include <string>

// Text that begins with the UTF-8 byte-order mark, or that is valid UTF-8 and
// holds a byte above 127, is UTF-8: the mark is dropped and the rest is
// converted by the system into the ANSI code page. Any other text is already
// in the ANSI code page and comes back as it is. Lines keep their numbers.
// Raises TemplateError (Template.h) naming the line when text with the mark
// is not valid UTF-8, or when a character has no place in the ANSI code page.
std::string TemplateTextInAnsi(const std::string& bytes);
