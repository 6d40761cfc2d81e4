#pragma once
// Titles of pages and dialogs laid out on more lines than they need: a title whose one-line width
// fits the room beside its neighbours must stand on one line.

#include <string>
#include <vector>

class QQuickWindow;

namespace kurno::qt::testing {

// One line per shown title that breaks though it fits: the title of each tool bar (a card's header
// line) and the text header of each open dialog. Runs on the GUI thread.
std::vector<std::string> titlesBrokenThoughTheyFit(QQuickWindow* window);

// The same for the settings window once its layout has settled (the same answer a few looks in a
// row). Called from the test's thread.
std::vector<std::string> settledBrokenTitles();

// Fails the running test once for each of them, saying where the window was.
void expectTitlesOnOneLine(const std::string& where);

}  // namespace kurno::qt::testing
