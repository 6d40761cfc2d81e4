#pragma once
// A settings page that lists one line per entry of the host's, shown with many entries, as a user
// meets it: the window shows the page and scrolls to its last entry without logging a layer the
// graphics driver could not make, builds about as many rows as it shows rather than one per entry,
// the last entry's own control acts on it, and the keyboard walks the rows in order.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace kurno::qt::testing {

struct LongListPage {
    const char* name;                 // in the test's name
    std::vector<const char*> clicks;  // from the settings menu to the page
    const char* page;                 // the page on top of the stack once there
    const char* list;                 // the list that holds the entries' rows
    const char* request;              // the host function whose answer holds the entries
    nlohmann::json (*answer)(int entries);
    // The function of the page's API that asks for the entries again, or null for a page that asks
    // as it is made.
    const char* askAgain;
    const char* control;   // the row's control that acts on its entry: its object name, or how it starts
    const char* menuItem;  // the entry of the menu the control opens, or null
    const char* sent;      // the host function that the action sends
    int argument;          // where the entry stands among that function's arguments
    nlohmann::json (*entryKey)(int index);
};

// The text the row of entry `index` shows; every such text holds kEntryMarker.
std::string entryText(int index);
inline constexpr const char* kEntryMarker = "list-entry-";

// Gives the page that many entries, scrolls the window to the middle of them and then to the last,
// and acts on the last; the list never holds more than about as many rows as the window shows.
void expectLongListShownWhole(const LongListPage& page, int entries);

// With the page scrolled to its end and the last entry's control focused as by Shift+Tab from below
// the list, Shift+Tab walks the controls up through the rows one entry at a time, each scrolled
// into the view, Tab back down, and Tab on the last entry leaves the rows for a control that is
// scrolled into the view too.
void expectKeysWalkLongList(const LongListPage& page, int entries);

// How the user moves the page away from the row whose control holds the keys: not at all (the
// control), with ten notches of the mouse wheel, by dragging the scroll bar's thumb to the middle of
// the bar, or so and then back to where it was.
enum class ScrollAway { kNone, kWheel, kScrollBar, kScrollBarAndBack };

// The control of an entry near the top holds the keys; the page is scrolled away as given, so that
// its row is no longer built (and, scrolled back, its row built again has the keys again), and Tab
// (forward) or Shift+Tab, then Space, arrive through the X server: the keys reach the next or the
// previous entry's control, scrolled into the view, and Space acts on that entry.
void expectKeysGoOnFromTheirEntry(const LongListPage& page, int entries, ScrollAway scroll, bool forward);

// What the user does once the keys are back in the window: Tab, Shift+Tab, or the wheel back up
// to the row that held them (nothing, where the row never left the view); then Space.
enum class KeysThen { kTab, kShiftTab, kBackToTheRow };

// The control of an entry near the top holds the keys as a click leaves them, and Tab five times
// takes them five entries on; the page is scrolled away with the wheel so that this row is taken
// down (or not), and the window loses the keyboard focus to another X window and gets it back, as
// a window manager moves it when the user switches windows (or not). Then, through the X server,
// the keys go as given, and Space acts on that entry: the keys kept their entry.
void expectKeysKeepTheirEntryThroughAWindowSwitch(const LongListPage& page, int entries, bool scrolledAway,
                                                  bool switched, KeysThen then);

// A page, whether it is scrolled away, whether the window switches and what the keys do then;
// named as "SpellcheckWordsScrolledAwayWindowSwitchedTab".
using WindowSwitchCase = std::tuple<const LongListPage*, bool, bool, KeysThen>;
std::string windowSwitchCaseName(const ::testing::TestParamInfo<WindowSwitchCase>& tested);
// The window switched with the row scrolled away, with each way on; the same without the switch,
// and the switch with the row in view.
std::vector<WindowSwitchCase> windowSwitchCases(const LongListPage* page);

// How the host changes the list while an entry's control holds the keys.
enum class ListChange {
    kNone,             // nothing changes
    kSpaceUnanswered,  // Space on the control; the host leaves the removal unanswered
    kSpaceAnswered,    // Space on the control; the host answers and sends the list without the entry
    kEventWithoutIt,   // the host's change event brings the list without the entry
    kEventFirstTen,    // the host's change event brings the list's first ten entries only
};

// An entry's control holding the keys (the page scrolled to it, as a click leaves them) as the list
// changes; then Tab (forward) or Shift+Tab, then Space. Entries are named by the number their rows
// show; kOutOfTheRows where the keys are on no row's control.
struct ListChangeCase {
    const char* name;
    const LongListPage* page;
    int entries;
    int held;
    ListChange change;
    const char* event;  // the host's change event of the list, for the event's changes
    bool forward;
    int keysAfterChange;
    int keysAfterKey;
};
inline constexpr int kOutOfTheRows = -1;
// Names the case in GoogleTest's messages.
void PrintTo(const ListChangeCase& tested, std::ostream* out);

// After the change the keys are on the control of the entry that took the held one's place (the
// one before it at the end), shown; after the key on the next or previous entry's, shown, or out of
// the rows past the end; and Space acts on the entry they reached.
void expectKeysGoOnFromTheEntryInTheirPlace(const ListChangeCase& tested);

// A list as long as this draws a card taller than a layer may be, on every driver in use; the
// short one is its control.
inline constexpr int kLongList = 1000;
inline constexpr int kShortList = 50;
// A list whose rows all stand in the view, as the control of the keyboard walk: every row was
// built before too.
inline constexpr int kRowsInView = 8;

// A page and how many entries it is given; named as "AddressesWith1000Entries".
using LongListCase = std::tuple<const LongListPage*, int>;
std::string longListCaseName(const ::testing::TestParamInfo<LongListCase>& tested);

// A page, how it is scrolled and whether Tab (true) or Shift+Tab is pressed; named as
// "SpellcheckWordsByScrollBarShiftTab".
using KeysPlaceCase = std::tuple<const LongListPage*, ScrollAway, bool>;
std::string keysPlaceCaseName(const ::testing::TestParamInfo<KeysPlaceCase>& tested);
// Each way of scrolling with each key; the way there and back with Tab only, whose keys the row
// built again holds before any key.
std::vector<KeysPlaceCase> keysPlaceCases(const LongListPage* page);

}  // namespace kurno::qt::testing
