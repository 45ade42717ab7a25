/*
 * Queues canned answers for ScriptedUserInput and hands them out first in, first out to each
 * request, recording every request it sees. The helpers only fill in the status and the fields
 * their kind uses.
 */
#include "automation/draw/UserInput.h"

namespace qv::draw {

// Status 0 is done; x2 and y2 stay 0 for a click.
void ScriptedUserInput::click(double x, double y, int shift) {
    UserInputAnswer a;
    a.status = 0;
    a.x1 = x, a.y1 = y, a.shift = shift;
    answers.push_back(a);
}

void ScriptedUserInput::area(double x1, double y1, double x2, double y2, int shift) {
    UserInputAnswer a;
    a.status = 0;
    a.x1 = x1, a.y1 = y1, a.x2 = x2, a.y2 = y2, a.shift = shift;
    answers.push_back(a);
}

// Coordinates and shift keep their default 0.
void ScriptedUserInput::cancel() {
    UserInputAnswer a;
    a.status = 1;
    answers.push_back(a);
}

void ScriptedUserInput::timeOut() {
    UserInputAnswer a;
    a.status = 2;
    answers.push_back(a);
}

UserInputAnswer ScriptedUserInput::request(const Document&, const UserInputRequest& request) {
    // Recorded before the queue is checked, so requests that time out are logged too. The answer
    // is not matched to the request's kind: a queued click also answers an area request.
    requests.push_back(request);
    if (answers.empty()) return UserInputAnswer{}; // nobody answers: time-out
    const UserInputAnswer a = answers.front();
    answers.pop_front();
    return a;
}

} // namespace qv::draw
