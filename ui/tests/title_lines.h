#pragma once
// Titles of pages and dialogs laid out on more lines than they need: a title whose one-line width
// fits the room beside its neighbours must stand on one line.

#include <string>

namespace kurno::qt::testing {

// Fails the running test once for each shown title of the settings window that breaks though it
// fits (the title of each tool bar, a card's header line, and the text header of each open
// dialog), once the window's layout has settled, saying where the window was.
void expectTitlesOnOneLine(const std::string& where);

}  // namespace kurno::qt::testing
