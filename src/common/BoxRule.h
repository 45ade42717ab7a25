#pragma once
// The rule of a text box that takes a number: a filter, a fallback for a text that is no
// number, a limit. Written per change, such a rule rewrites what the user is typing: the
// box emptied on the way to a new number got its fallback back at once, so Backspace on
// "2" and then 5 gave "15", and select-all then 0.5 gave "1.5". Here the box keeps what
// the user types, and the rule runs when the user has finished with the box:
//
//  - when the user leaves it: Tab, a click on another control of the window. Not when
//    the whole window loses the focus (another program, a dialog) nor when the box's own
//    menu opens: the user comes back to the text as it was;
//  - when a command is about to use the value (ApplyBoxRules, called by the command);
//  - when the program writes the box's text, at once, as before (the program's texts
//    are complete ones, and some rely on the rule: "0" put into a count box shows "1"),
//    unless the box keeps what the program writes (ProgramText::Kept).
//
// A rule answers true when the value stands (perhaps quietly corrected), false when it
// refused the value and told the user so. A refusal stops the use that asked for it: a
// command stops when ApplyBoxRules answers false, and a click that left the box and was
// refused does not reach the control it was aimed at, so that the button that would have
// used the value does nothing until the user has seen the corrected one.
#include <QString>

#include <functional>
#include <initializer_list>

class QComboBox;
class QLineEdit;
class QWidget;

namespace qv {

using BoxRule = std::function<bool()>;

// What the program writes into a box: ruled at once, or kept as written, for a box whose
// rule tells the user something (a message is the user's answer to their own typing; the
// program checks its own writes where it makes them).
enum class ProgramText { Ruled, Kept };

// Attaches `rule` to `box`; the rule may rewrite the box's text (that text is not ruled
// again). A second call replaces the rule.
void SetBoxRule(QLineEdit* box, BoxRule rule, ProgramText programText = ProgramText::Ruled);
// The same for an editable combo box, whose text is its line edit's.
void SetBoxRule(QComboBox* box, BoxRule rule, ProgramText programText = ProgramText::Ruled);

// Runs the rules of `boxes` in order (a box without a rule, or null, is skipped) and
// stops at the first that refuses: false then, and the caller's command stops.
bool ApplyBoxRules(std::initializer_list<QWidget*> boxes);
// The same for every box of `window` that has a rule: for a window whose commands read
// many boxes. Only a box the user typed into and has not left has a rule still to run.
bool ApplyBoxRulesIn(QWidget* window);

// A rule that never refuses: `rule` may quietly correct the box's text.
BoxRule Quietly(std::function<void()> rule);

// A rule that rewrites a box's text by `rewrite` and never refuses: the common case of a
// filter with a quiet fallback ("" → "0", "0" → "1").
BoxRule RewriteRule(QLineEdit* box, std::function<QString(const QString&)> rewrite);

} // namespace qv
