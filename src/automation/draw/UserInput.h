#pragma once
// The user's click or dragged area for Document::GetUserClick/GetUserArea. The document
// asks its application's input source; the document window installs one that waits for
// the mouse, tests install a ScriptedUserInput that answers from a queue.
#include "automation/draw/Forward.h"

#include <QString>
#include <deque>
#include <vector>

namespace qv::draw {

struct UserInputRequest {
    enum Kind { Click, Area };
    Kind kind = Click;
    double timeoutSeconds = 0; // 0 = wait without limit
    bool snap = false;
    int cursorShape = 0;
};

struct UserInputAnswer {
    // 0 done, 1 cancelled (Esc), 2 timed out.
    int status = 2;
    // Page coordinates in millimetres, y up. A click fills (x1, y1); an area all four,
    // corners in any order.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int shift = 0;
};

class UserInputSource {
public:
    virtual ~UserInputSource() = default;
    // REQUIRES: called on the user-interface thread; may wait for the user.
    virtual UserInputAnswer request(const Document& document, const UserInputRequest& request) = 0;
};

// Answers requests from a queue; with the queue empty a request times out at once.
class ScriptedUserInput : public UserInputSource {
public:
    void click(double x, double y, int shift = 0);
    void area(double x1, double y1, double x2, double y2, int shift = 0);
    void cancel();
    void timeOut();
    void push(const UserInputAnswer& a) { answers.push_back(a); }

    UserInputAnswer request(const Document& document, const UserInputRequest& request) override;

    std::deque<UserInputAnswer> answers;
    std::vector<UserInputRequest> requests; // every request seen, in order
};

} // namespace qv::draw
